// Temporary translation unit so the game library has a source until the framework lands.
namespace framework { int PlaceholderUnit() { return 0; } }

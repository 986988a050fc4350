// SPDX-License-Identifier: GPL-3.0-or-later
// The facts of the 50 states, written by hand. Children learn from every line here, so each
// fact was checked, and checks.mjs tests every rule the game relies on.
//
// One entry per state, in ID order (alphabetical by name):
//   abbrev     USPS postal abbreviation (also picks the flag picture)
//   capital    capital city, spelled as shown in the game
//   nickname   shown and asked with exactly this wording; every one begins with "The "
//              except South Dakota's
//   borders    the states that share a LAND border with it (state abbreviations). A single
//              shared corner point does not count: Arizona–Colorado and New Mexico–Utah only
//              meet at Four Corners. Borders that run only through the Great Lakes or the sea
//              do not count either (Michigan–Illinois, Michigan–Minnesota, New York–Rhode
//              Island). Delaware–New Jersey counts: the line runs down the Delaware River and
//              Bay and reaches land on the New Jersey shore (the Twelve-Mile Circle), and every
//              school atlas lists them as neighbours.
//   canada     shares a land border with Canada. Michigan's border with Canada runs entirely
//              through lakes and rivers, so Michigan is not one of them.
//   canadaByWater  (optional) its only border with Canada runs through the Great Lakes and
//              their rivers: Michigan, Ohio and Pennsylvania. Never offered as a wrong answer
//              to a land-border question, and shown as a border "by water". No state has a
//              water-only border with Mexico (Texas and California also meet it on land).
//   mexico     shares a border with Mexico
//   waterBorders  (optional) the states it meets only across water (Michigan–Illinois and
//              Michigan–Minnesota in the lakes, New York–Rhode Island in Block Island Sound):
//              not neighbours, but never offered as a wrong neighbour either.
//   landmarks  famous places that lie in the state (no commas: the table joins with ",");
//              only 31 states carry landmarks.
//   landmarkTouches  (optional) the other states one of its landmarks reaches into: a small
//              edge of Yellowstone lies in Montana and Idaho (it is Wyoming's by every school
//              book, since 96 % of the park is in Wyoming); Harpers Ferry's park takes in
//              Maryland and Virginia across the rivers; the Statue of Liberty stands in New
//              Jersey's waters. Those states are never offered as wrong answers for its landmarks.
//   cities     major cities, most important first. The capital is listed here except for the
//              eight states whose capital the table appends after the list (KY, ME, MO, MT,
//              NV, PA, SD, WA). Minnesota's capital is written "Saint Paul" in both places, so
//              the flash card shows it once; "St. Paul" stands in its further cities, so that
//              either spelling tells that Minnesota has a city of that name.
//   cities2    further real cities of the state. They only tell which states have a city of a
//              given name, so that a wrong choice is never also right: where a major
//              city's name is also that of a sizeable city elsewhere (Columbus, Indiana;
//              Richmond, California; Burlington, North Carolina ...), the other state lists
//              it here. The two exceptions are fixed by the game: "Springfield" appears
//              only for IL, MA, MO, OH and OR and "Portland" only for ME and OR, although
//              smaller towns of those names exist in other states.
//
// The table's neighbour order (clockwise from north) is computed by the pipeline from the
// map; the sets here are what counts.

export const states = [
  {
    name: 'Alabama', abbrev: 'AL', capital: 'Montgomery', nickname: 'The Yellowhammer State',
    borders: ['TN', 'GA', 'FL', 'MS'], canada: false, mexico: false,
    landmarks: ['U.S. Space and Rocket Center', 'Edmund Pettus Bridge'],
    cities: ['Birmingham', 'Montgomery', 'Huntsville', 'Mobile', 'Tuscaloosa'],
    cities2: ['Hoover', 'Dothan', 'Auburn', 'Decatur', 'Madison', 'Florence', 'Gadsden', 'Vestavia Hills', 'Prattville', 'Phenix City', 'Helena', 'Jacksonville'],
  },
  {
    name: 'Alaska', abbrev: 'AK', capital: 'Juneau', nickname: 'The Last Frontier',
    borders: [], canada: true, mexico: false,
    landmarks: ['Denali National Park', 'Denali (Mount McKinley)', 'Glacier Bay National Park'],
    cities: ['Anchorage', 'Juneau', 'Fairbanks'],
    cities2: ['Sitka', 'Ketchikan', 'Kenai', 'Wasilla', 'Kodiak', 'Bethel', 'Palmer', 'Homer', 'Nome', 'Valdez'],
  },
  {
    name: 'Arizona', abbrev: 'AZ', capital: 'Phoenix', nickname: 'The Grand Canyon State',
    borders: ['UT', 'NM', 'CA', 'NV'], canada: false, mexico: true,
    landmarks: ['Grand Canyon National Park', 'Petrified Forest National Park', 'Antelope Canyon', 'Meteor Crater'],
    cities: ['Phoenix', 'Tucson', 'Mesa', 'Scottsdale', 'Flagstaff'],
    cities2: ['Chandler', 'Glendale', 'Gilbert', 'Tempe', 'Peoria', 'Surprise', 'Yuma', 'Avondale', 'Goodyear', 'Buckeye', 'Prescott', 'Sedona'],
  },
  {
    name: 'Arkansas', abbrev: 'AR', capital: 'Little Rock', nickname: 'The Natural State',
    borders: ['MO', 'TN', 'MS', 'LA', 'TX', 'OK'], canada: false, mexico: false,
    landmarks: [],
    cities: ['Little Rock', 'Fort Smith', 'Fayetteville', 'Springdale', 'Jonesboro'],
    cities2: ['North Little Rock', 'Conway', 'Rogers', 'Bentonville', 'Pine Bluff', 'Hot Springs', 'Texarkana', 'Jacksonville'],
  },
  {
    name: 'California', abbrev: 'CA', capital: 'Sacramento', nickname: 'The Golden State',
    borders: ['OR', 'NV', 'AZ'], canada: false, mexico: true,
    landmarks: ['Golden Gate Bridge', 'Yosemite National Park', 'Hollywood Sign', 'Alcatraz Island'],
    cities: ['Los Angeles', 'San Francisco', 'San Diego', 'San Jose', 'Sacramento'],
    cities2: ['Fresno', 'Long Beach', 'Oakland', 'Bakersfield', 'Anaheim', 'Santa Ana', 'Riverside', 'Stockton', 'Irvine', 'Santa Barbara', 'Pasadena', 'Berkeley', 'Palm Springs', 'Santa Monica', 'Modesto', 'Newark', 'Concord', 'Richmond', 'Lincoln', 'Lafayette'],
  },
  {
    name: 'Colorado', abbrev: 'CO', capital: 'Denver', nickname: 'The Centennial State',
    borders: ['WY', 'NE', 'KS', 'OK', 'NM', 'UT'], canada: false, mexico: false,
    landmarks: ['Mesa Verde National Park', 'Pikes Peak'],
    cities: ['Denver', 'Colorado Springs', 'Boulder'],
    cities2: ['Aurora', 'Lakewood', 'Fort Collins', 'Thornton', 'Arvada', 'Westminster', 'Pueblo', 'Greeley', 'Centennial', 'Longmont', 'Loveland', 'Broomfield', 'Castle Rock', 'Grand Junction', 'Commerce City', 'Parker', 'Littleton', 'Northglenn', 'Brighton', 'Englewood', 'Wheat Ridge', 'Fountain', 'Lafayette', 'Windsor', 'Erie', 'Evans', 'Golden'],
  },
  {
    name: 'Connecticut', abbrev: 'CT', capital: 'Hartford', nickname: 'The Constitution State',
    borders: ['MA', 'RI', 'NY'], canada: false, mexico: false,
    landmarks: [],
    cities: ['Hartford', 'Bridgeport', 'New Haven', 'Stamford', 'Waterbury'],
    cities2: ['Norwalk', 'Danbury', 'New Britain', 'Bristol', 'Meriden', 'Middletown', 'New London', 'Torrington', 'Manchester'],
  },
  {
    name: 'Delaware', abbrev: 'DE', capital: 'Dover', nickname: 'The First State',
    borders: ['PA', 'NJ', 'MD'], canada: false, mexico: false,
    landmarks: [],
    cities: ['Wilmington', 'Dover', 'Newark'],
    cities2: ['Middletown', 'Smyrna', 'Milford', 'Seaford', 'Georgetown', 'Lewes', 'Rehoboth Beach'],
  },
  {
    name: 'Florida', abbrev: 'FL', capital: 'Tallahassee', nickname: 'The Sunshine State',
    borders: ['GA', 'AL'], canada: false, mexico: false,
    landmarks: ['Everglades National Park', 'Kennedy Space Center'],
    cities: ['Miami', 'Orlando', 'Tampa', 'Jacksonville', 'Tallahassee'],
    cities2: ['St. Petersburg', 'Fort Lauderdale', 'Hialeah', 'Gainesville', 'Pensacola', 'Key West', 'Daytona Beach', 'Sarasota', 'Naples', 'Fort Myers', 'Boca Raton', 'West Palm Beach', 'Clearwater', 'Cape Coral'],
  },
  {
    name: 'Georgia', abbrev: 'GA', capital: 'Atlanta', nickname: 'The Peach State',
    borders: ['TN', 'NC', 'SC', 'FL', 'AL'], canada: false, mexico: false,
    landmarks: [],
    cities: ['Atlanta', 'Savannah', 'Augusta', 'Columbus', 'Macon'],
    cities2: ['Athens', 'Sandy Springs', 'Roswell', 'Albany', 'Johns Creek', 'Warner Robins', 'Valdosta', 'Marietta', 'Alpharetta', 'Duluth'],
  },
  {
    name: 'Hawaii', abbrev: 'HI', capital: 'Honolulu', nickname: 'The Aloha State',
    borders: [], canada: false, mexico: false,
    landmarks: ['Hawaiʻi Volcanoes National Park', 'Pearl Harbor', 'Diamond Head'],
    cities: ['Honolulu', 'Hilo', 'Kailua', 'Kahului'],
    cities2: ['Pearl City', 'Kapolei', 'Waipahu', 'Mililani', 'Kihei', 'Wailuku', 'Lahaina', 'Lihue'],
  },
  {
    name: 'Idaho', abbrev: 'ID', capital: 'Boise', nickname: 'The Gem State',
    borders: ['MT', 'WY', 'UT', 'NV', 'OR', 'WA'], canada: true, mexico: false,
    landmarks: ['Craters of the Moon', 'Shoshone Falls'],
    cities: ['Boise', 'Meridian', 'Nampa', 'Idaho Falls', 'Pocatello'],
    cities2: ['Caldwell', "Coeur d'Alene", 'Twin Falls', 'Lewiston', 'Post Falls', 'Rexburg', 'Moscow'],
  },
  {
    name: 'Illinois', abbrev: 'IL', capital: 'Springfield', nickname: 'The Prairie State',
    borders: ['WI', 'IN', 'KY', 'MO', 'IA'], canada: false, mexico: false, waterBorders: ['MI'],
    landmarks: ['Willis Tower', 'Cloud Gate', 'Navy Pier'],
    cities: ['Chicago', 'Springfield', 'Aurora', 'Peoria', 'Rockford'],
    cities2: ['Naperville', 'Joliet', 'Elgin', 'Champaign', 'Bloomington', 'Evanston', 'Decatur', 'Waukegan', 'Schaumburg', 'Lansing', 'Wheeling', 'Jacksonville', 'Lincoln'],
  },
  {
    name: 'Indiana', abbrev: 'IN', capital: 'Indianapolis', nickname: 'The Hoosier State',
    borders: ['MI', 'OH', 'KY', 'IL'], canada: false, mexico: false,
    landmarks: ['Indianapolis Motor Speedway', 'Indiana Dunes National Park'],
    cities: ['Indianapolis', 'Fort Wayne', 'Evansville', 'South Bend', 'Bloomington'],
    cities2: ['Carmel', 'Fishers', 'Hammond', 'Gary', 'Lafayette', 'Muncie', 'Terre Haute', 'Kokomo', 'Anderson', 'Noblesville', 'Columbus', 'Richmond', 'Frankfort', 'Huntington', 'New Haven', 'Clarksville'],
  },
  {
    name: 'Iowa', abbrev: 'IA', capital: 'Des Moines', nickname: 'The Hawkeye State',
    borders: ['MN', 'WI', 'IL', 'MO', 'NE', 'SD'], canada: false, mexico: false,
    landmarks: [],
    cities: ['Des Moines', 'Cedar Rapids', 'Davenport', 'Sioux City', 'Iowa City'],
    cities2: ['Waterloo', 'Ames', 'Council Bluffs', 'Dubuque', 'Ankeny', 'West Des Moines', 'Urbandale', 'Burlington'],
  },
  {
    name: 'Kansas', abbrev: 'KS', capital: 'Topeka', nickname: 'The Sunflower State',
    borders: ['NE', 'MO', 'OK', 'CO'], canada: false, mexico: false,
    landmarks: [],
    cities: ['Wichita', 'Topeka', 'Overland Park', 'Kansas City', 'Lawrence'],
    cities2: ['Olathe', 'Manhattan', 'Salina', 'Hutchinson', 'Lenexa', 'Shawnee', 'Dodge City'],
  },
  {
    name: 'Kentucky', abbrev: 'KY', capital: 'Frankfort', nickname: 'The Bluegrass State',
    borders: ['IN', 'OH', 'WV', 'VA', 'TN', 'MO', 'IL'], canada: false, mexico: false,
    landmarks: ['Mammoth Cave National Park', 'Churchill Downs'],
    cities: ['Louisville', 'Lexington', 'Bowling Green'],
    cities2: ['Owensboro', 'Covington', 'Richmond', 'Georgetown', 'Florence', 'Hopkinsville', 'Elizabethtown', 'Paducah', 'Henderson'],
  },
  {
    name: 'Louisiana', abbrev: 'LA', capital: 'Baton Rouge', nickname: 'The Pelican State',
    borders: ['AR', 'MS', 'TX'], canada: false, mexico: false,
    landmarks: ['French Quarter', 'Jackson Square'],
    cities: ['New Orleans', 'Baton Rouge', 'Shreveport', 'Lafayette', 'Lake Charles'],
    cities2: ['Kenner', 'Bossier City', 'Monroe', 'Alexandria', 'Houma', 'Slidell'],
  },
  {
    name: 'Maine', abbrev: 'ME', capital: 'Augusta', nickname: 'The Pine Tree State',
    borders: ['NH'], canada: true, mexico: false,
    landmarks: ['Acadia National Park', 'Portland Head Light'],
    cities: ['Portland', 'Lewiston', 'Bangor'],
    cities2: ['South Portland', 'Auburn', 'Biddeford', 'Sanford', 'Saco', 'Westbrook', 'Waterville', 'Brunswick', 'Bar Harbor'],
  },
  {
    name: 'Maryland', abbrev: 'MD', capital: 'Annapolis', nickname: 'The Old Line State',
    borders: ['PA', 'DE', 'VA', 'WV'], canada: false, mexico: false,
    landmarks: [],
    cities: ['Baltimore', 'Annapolis', 'Frederick', 'Rockville', 'Gaithersburg'],
    cities2: ['Bowie', 'Hagerstown', 'College Park', 'Salisbury', 'Laurel', 'Ocean City', 'Cumberland', 'Columbia', 'Aberdeen'],
  },
  {
    name: 'Massachusetts', abbrev: 'MA', capital: 'Boston', nickname: 'The Bay State',
    borders: ['NH', 'RI', 'CT', 'NY', 'VT'], canada: false, mexico: false,
    landmarks: ['Plymouth Rock', 'Freedom Trail', 'Fenway Park'],
    cities: ['Boston', 'Worcester', 'Springfield', 'Cambridge', 'Lowell'],
    cities2: ['Brockton', 'New Bedford', 'Quincy', 'Lynn', 'Fall River', 'Newton', 'Salem', 'Plymouth', 'Pittsfield', 'Lawrence', 'Medford', 'Lexington', 'Concord', 'Burlington'],
  },
  {
    name: 'Michigan', abbrev: 'MI', capital: 'Lansing', nickname: 'The Great Lakes State',
    borders: ['OH', 'IN', 'WI'], canada: false, mexico: false, canadaByWater: true, waterBorders: ['IL', 'MN'],
    landmarks: [],
    cities: ['Detroit', 'Grand Rapids', 'Lansing', 'Ann Arbor', 'Flint'],
    cities2: ['Warren', 'Sterling Heights', 'Dearborn', 'Kalamazoo', 'Livonia', 'Troy', 'Traverse City', 'Marquette', 'Saginaw', 'Jackson', 'Birmingham', 'Rochester', 'Trenton'],
  },
  {
    name: 'Minnesota', abbrev: 'MN', capital: 'Saint Paul', nickname: 'The North Star State',
    borders: ['WI', 'IA', 'SD', 'ND'], canada: true, mexico: false, waterBorders: ['MI'],
    landmarks: [],
    cities: ['Minneapolis', 'Saint Paul', 'Rochester', 'Duluth', 'Bloomington'],
    cities2: ['St. Paul', 'Brooklyn Park', 'Plymouth', 'Maple Grove', 'Woodbury', 'St. Cloud', 'Eagan', 'Eden Prairie', 'Moorhead', 'Mankato', 'Austin'],
  },
  {
    name: 'Mississippi', abbrev: 'MS', capital: 'Jackson', nickname: 'The Magnolia State',
    borders: ['TN', 'AL', 'LA', 'AR'], canada: false, mexico: false,
    landmarks: [],
    cities: ['Jackson', 'Gulfport', 'Biloxi', 'Hattiesburg', 'Tupelo'],
    cities2: ['Southaven', 'Meridian', 'Olive Branch', 'Oxford', 'Vicksburg', 'Starkville', 'Natchez', 'Columbus', 'Greenville'],
  },
  {
    name: 'Missouri', abbrev: 'MO', capital: 'Jefferson City', nickname: 'The Show-Me State',
    borders: ['IA', 'IL', 'KY', 'TN', 'AR', 'OK', 'KS', 'NE'], canada: false, mexico: false,
    landmarks: ['Gateway Arch'],
    cities: ['Kansas City', 'St. Louis', 'Springfield', 'Columbia', 'Independence'],
    cities2: ["Lee's Summit", "O'Fallon", 'St. Joseph', 'St. Charles', 'Joplin', 'Branson', 'Cape Girardeau', 'Hannibal'],
  },
  {
    name: 'Montana', abbrev: 'MT', capital: 'Helena', nickname: 'The Treasure State',
    borders: ['ND', 'SD', 'WY', 'ID'], canada: true, mexico: false,
    landmarks: ['Glacier National Park', 'Little Bighorn Battlefield'],
    cities: ['Billings', 'Missoula', 'Great Falls', 'Bozeman'],
    cities2: ['Butte', 'Kalispell', 'Havre', 'Anaconda', 'Miles City', 'Whitefish'],
  },
  {
    name: 'Nebraska', abbrev: 'NE', capital: 'Lincoln', nickname: 'The Cornhusker State',
    borders: ['SD', 'IA', 'MO', 'KS', 'CO', 'WY'], canada: false, mexico: false,
    landmarks: [],
    cities: ['Omaha', 'Lincoln', 'Bellevue', 'Grand Island', 'Kearney'],
    cities2: ['Fremont', 'Hastings', 'Norfolk', 'North Platte', 'Columbus', 'Papillion', 'Scottsbluff'],
  },
  {
    name: 'Nevada', abbrev: 'NV', capital: 'Carson City', nickname: 'The Silver State',
    borders: ['OR', 'ID', 'UT', 'AZ', 'CA'], canada: false, mexico: false,
    landmarks: ['Las Vegas Strip', 'Great Basin National Park'],
    cities: ['Las Vegas', 'Henderson', 'Reno'],
    cities2: ['North Las Vegas', 'Sparks', 'Elko', 'Boulder City', 'Mesquite', 'Fernley'],
  },
  {
    name: 'New Hampshire', abbrev: 'NH', capital: 'Concord', nickname: 'The Granite State',
    borders: ['ME', 'MA', 'VT'], canada: true, mexico: false,
    landmarks: [],
    cities: ['Manchester', 'Nashua', 'Concord', 'Portsmouth', 'Dover'],
    cities2: ['Rochester', 'Keene', 'Laconia', 'Lebanon', 'Claremont', 'Berlin', 'Somersworth', 'Salem'],
  },
  {
    name: 'New Jersey', abbrev: 'NJ', capital: 'Trenton', nickname: 'The Garden State',
    borders: ['NY', 'DE', 'PA'], canada: false, mexico: false,
    landmarks: [],
    cities: ['Newark', 'Jersey City', 'Trenton', 'Paterson', 'Atlantic City'],
    cities2: ['Elizabeth', 'Camden', 'Hoboken', 'Clifton', 'Passaic', 'Union City', 'Bayonne', 'Vineland', 'New Brunswick', 'Princeton'],
  },
  {
    name: 'New Mexico', abbrev: 'NM', capital: 'Santa Fe', nickname: 'The Land of Enchantment',
    borders: ['CO', 'OK', 'TX', 'AZ'], canada: false, mexico: true,
    landmarks: ['Carlsbad Caverns National Park', 'White Sands National Park', 'Taos Pueblo'],
    cities: ['Albuquerque', 'Santa Fe', 'Las Cruces', 'Rio Rancho', 'Roswell'],
    cities2: ['Farmington', 'Clovis', 'Hobbs', 'Alamogordo', 'Carlsbad', 'Gallup', 'Deming', 'Las Vegas'],
  },
  {
    name: 'New York', abbrev: 'NY', capital: 'Albany', nickname: 'The Empire State',
    borders: ['VT', 'MA', 'CT', 'NJ', 'PA'], canada: true, mexico: false, waterBorders: ['RI'],
    landmarks: ['Statue of Liberty', 'Empire State Building', 'Niagara Falls'], landmarkTouches: ['NJ'],
    cities: ['New York City', 'Buffalo', 'Albany', 'Rochester', 'Syracuse'],
    cities2: ['Yonkers', 'Schenectady', 'Utica', 'Ithaca', 'White Plains', 'Binghamton', 'Niagara Falls', 'Saratoga Springs', 'Poughkeepsie', 'Troy', 'Huntington'],
  },
  {
    name: 'North Carolina', abbrev: 'NC', capital: 'Raleigh', nickname: 'The Tar Heel State',
    borders: ['VA', 'SC', 'GA', 'TN'], canada: false, mexico: false,
    landmarks: ['Wright Brothers National Memorial', 'Biltmore Estate', 'Cape Hatteras Lighthouse'],
    cities: ['Charlotte', 'Raleigh', 'Greensboro', 'Durham', 'Asheville'],
    cities2: ['Winston-Salem', 'Fayetteville', 'Cary', 'Wilmington', 'High Point', 'Chapel Hill', 'Greenville', 'Concord', 'Gastonia', 'Jacksonville', 'Burlington', 'Lexington', 'Henderson'],
  },
  {
    name: 'North Dakota', abbrev: 'ND', capital: 'Bismarck', nickname: 'The Peace Garden State',
    borders: ['MN', 'SD', 'MT'], canada: true, mexico: false,
    landmarks: [],
    cities: ['Fargo', 'Bismarck', 'Grand Forks', 'Minot', 'West Fargo'],
    cities2: ['Williston', 'Dickinson', 'Mandan', 'Jamestown', 'Wahpeton', 'Devils Lake', 'Valley City'],
  },
  {
    name: 'Ohio', abbrev: 'OH', capital: 'Columbus', nickname: 'The Buckeye State',
    borders: ['MI', 'PA', 'WV', 'KY', 'IN'], canada: false, mexico: false, canadaByWater: true,
    landmarks: [],
    cities: ['Columbus', 'Cleveland', 'Cincinnati', 'Toledo', 'Akron'],
    cities2: ['Dayton', 'Parma', 'Canton', 'Youngstown', 'Lorain', 'Springfield', 'Kettering', 'Sandusky', 'Athens', 'Newark', 'Bowling Green', 'Dover', 'Wilmington', 'Portsmouth'],
  },
  {
    name: 'Oklahoma', abbrev: 'OK', capital: 'Oklahoma City', nickname: 'The Sooner State',
    borders: ['CO', 'KS', 'MO', 'AR', 'TX', 'NM'], canada: false, mexico: false,
    landmarks: [],
    cities: ['Oklahoma City', 'Tulsa', 'Norman', 'Broken Arrow', 'Lawton'],
    cities2: ['Edmond', 'Moore', 'Midwest City', 'Enid', 'Stillwater', 'Muskogee', 'Bartlesville', 'Shawnee', 'Miami'],
  },
  {
    name: 'Oregon', abbrev: 'OR', capital: 'Salem', nickname: 'The Beaver State',
    borders: ['WA', 'ID', 'NV', 'CA'], canada: false, mexico: false,
    landmarks: ['Crater Lake National Park', 'Multnomah Falls', 'Mount Hood'],
    cities: ['Portland', 'Salem', 'Eugene', 'Bend', 'Medford'],
    cities2: ['Gresham', 'Hillsboro', 'Beaverton', 'Springfield', 'Corvallis', 'Albany', 'Ashland', 'Astoria', 'Dallas'],
  },
  {
    name: 'Pennsylvania', abbrev: 'PA', capital: 'Harrisburg', nickname: 'The Keystone State',
    borders: ['NY', 'NJ', 'DE', 'MD', 'WV', 'OH'], canada: false, mexico: false, canadaByWater: true,
    landmarks: ['Liberty Bell', 'Independence Hall', 'Gettysburg National Military Park'],
    cities: ['Philadelphia', 'Pittsburgh', 'Allentown', 'Erie'],
    cities2: ['Reading', 'Scranton', 'Bethlehem', 'Lancaster', 'Wilkes-Barre', 'York', 'Altoona', 'Chester', 'State College'],
  },
  {
    name: 'Rhode Island', abbrev: 'RI', capital: 'Providence', nickname: 'The Ocean State',
    borders: ['MA', 'CT'], canada: false, mexico: false, waterBorders: ['NY'],
    landmarks: [],
    cities: ['Providence'],
    cities2: ['Warwick', 'Cranston', 'Pawtucket', 'East Providence', 'Woonsocket', 'Newport'],
  },
  {
    name: 'South Carolina', abbrev: 'SC', capital: 'Columbia', nickname: 'The Palmetto State',
    borders: ['NC', 'GA'], canada: false, mexico: false,
    landmarks: ['Fort Sumter'],
    cities: ['Charleston', 'Columbia', 'Greenville', 'Myrtle Beach', 'Rock Hill'],
    cities2: ['North Charleston', 'Mount Pleasant', 'Summerville', 'Spartanburg', 'Sumter', 'Florence', 'Hilton Head Island', 'Anderson', 'Aiken', 'Lexington'],
  },
  {
    name: 'South Dakota', abbrev: 'SD', capital: 'Pierre', nickname: 'Mount Rushmore State',
    borders: ['ND', 'MN', 'IA', 'NE', 'WY', 'MT'], canada: false, mexico: false,
    landmarks: ['Mount Rushmore', 'Badlands National Park', 'Crazy Horse Memorial'],
    cities: ['Sioux Falls', 'Rapid City', 'Aberdeen'],
    cities2: ['Brookings', 'Watertown', 'Mitchell', 'Yankton', 'Huron', 'Spearfish', 'Vermillion'],
  },
  {
    name: 'Tennessee', abbrev: 'TN', capital: 'Nashville', nickname: 'The Volunteer State',
    borders: ['KY', 'VA', 'NC', 'GA', 'AL', 'MS', 'AR', 'MO'], canada: false, mexico: false,
    landmarks: ['Graceland', 'Grand Ole Opry'],
    cities: ['Nashville', 'Memphis', 'Knoxville', 'Chattanooga', 'Clarksville'],
    cities2: ['Murfreesboro', 'Franklin', 'Jackson', 'Johnson City', 'Kingsport', 'Gatlinburg', 'Oak Ridge', 'Cleveland', 'Columbia'],
  },
  {
    name: 'Texas', abbrev: 'TX', capital: 'Austin', nickname: 'The Lone Star State',
    borders: ['OK', 'AR', 'LA', 'NM'], canada: false, mexico: true,
    landmarks: ['The Alamo', 'Space Center Houston', 'Big Bend National Park'],
    cities: ['Houston', 'Dallas', 'Austin', 'San Antonio', 'Fort Worth'],
    cities2: ['El Paso', 'Arlington', 'Corpus Christi', 'Plano', 'Lubbock', 'Laredo', 'Irving', 'Amarillo', 'Galveston', 'Waco', 'Brownsville', 'McAllen', 'Abilene', 'Midland', 'Odessa', 'Beaumont', 'Texarkana', 'Huntsville', 'Greenville', 'Jacksonville'],
  },
  {
    name: 'Utah', abbrev: 'UT', capital: 'Salt Lake City', nickname: 'The Beehive State',
    borders: ['ID', 'WY', 'CO', 'AZ', 'NV'], canada: false, mexico: false,
    landmarks: ['Arches National Park', 'Zion National Park', 'Bryce Canyon National Park'],
    cities: ['Salt Lake City', 'Provo', 'Ogden', 'St. George', 'West Valley City'],
    cities2: ['West Jordan', 'Orem', 'Sandy', 'Logan', 'Layton', 'Lehi', 'Moab', 'Park City', 'Cedar City', 'Syracuse'],
  },
  {
    name: 'Vermont', abbrev: 'VT', capital: 'Montpelier', nickname: 'The Green Mountain State',
    borders: ['NH', 'MA', 'NY'], canada: true, mexico: false,
    landmarks: [],
    cities: ['Burlington', 'Montpelier', 'Rutland', 'South Burlington', 'Barre'],
    cities2: ['Winooski', 'St. Albans', 'Essex Junction', 'Newport', 'Vergennes', 'Bennington', 'Brattleboro'],
  },
  {
    name: 'Virginia', abbrev: 'VA', capital: 'Richmond', nickname: 'The Old Dominion',
    borders: ['MD', 'NC', 'TN', 'KY', 'WV'], canada: false, mexico: false,
    landmarks: ['Mount Vernon', 'Monticello', 'Arlington National Cemetery'],
    cities: ['Virginia Beach', 'Richmond', 'Norfolk', 'Chesapeake', 'Alexandria'],
    cities2: ['Newport News', 'Hampton', 'Roanoke', 'Portsmouth', 'Lynchburg', 'Charlottesville', 'Suffolk', 'Williamsburg', 'Fredericksburg', 'Harrisonburg', 'Salem', 'Lexington'],
  },
  {
    name: 'Washington', abbrev: 'WA', capital: 'Olympia', nickname: 'The Evergreen State',
    borders: ['ID', 'OR'], canada: true, mexico: false,
    landmarks: ['Space Needle', 'Mount Rainier', 'Olympic National Park'],
    cities: ['Seattle', 'Spokane', 'Tacoma', 'Bellevue'],
    cities2: ['Vancouver', 'Kent', 'Everett', 'Renton', 'Yakima', 'Bellingham', 'Kennewick', 'Walla Walla', 'Redmond', 'Wenatchee', 'Aberdeen'],
  },
  {
    name: 'West Virginia', abbrev: 'WV', capital: 'Charleston', nickname: 'The Mountain State',
    borders: ['PA', 'MD', 'VA', 'KY', 'OH'], canada: false, mexico: false,
    landmarks: ['New River Gorge Bridge', 'Harpers Ferry'], landmarkTouches: ['MD', 'VA'],
    cities: ['Charleston', 'Huntington', 'Morgantown', 'Parkersburg', 'Wheeling'],
    cities2: ['Beckley', 'Clarksburg', 'Fairmont', 'Martinsburg', 'Weirton', 'Bluefield', 'Lewisburg'],
  },
  {
    name: 'Wisconsin', abbrev: 'WI', capital: 'Madison', nickname: 'The Badger State',
    borders: ['MI', 'IL', 'IA', 'MN'], canada: false, mexico: false,
    landmarks: [],
    cities: ['Milwaukee', 'Madison', 'Green Bay', 'Kenosha', 'Racine'],
    cities2: ['Appleton', 'Waukesha', 'Eau Claire', 'Oshkosh', 'Janesville', 'La Crosse', 'Sheboygan', 'Wausau', 'Fond du Lac', 'Hartford'],
  },
  {
    name: 'Wyoming', abbrev: 'WY', capital: 'Cheyenne', nickname: 'The Equality State',
    borders: ['MT', 'SD', 'NE', 'CO', 'UT', 'ID'], canada: false, mexico: false,
    landmarks: ['Yellowstone National Park', 'Devils Tower', 'Grand Teton National Park'], landmarkTouches: ['MT', 'ID'],
    cities: ['Cheyenne', 'Casper', 'Laramie', 'Gillette', 'Rock Springs'],
    cities2: ['Sheridan', 'Green River', 'Evanston', 'Riverton', 'Jackson', 'Cody', 'Rawlins'],
  },
];

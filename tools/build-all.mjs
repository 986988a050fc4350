// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every asset pipeline in order. Each step regenerates its part of assets/ and src/data/.
// Usage: npm ci && npm run build            (all steps)
//        npm run build -- geo flags         (only the named steps)
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const steps = [
  { name: 'geo', cmd: ['node', 'geo/build.mjs'] },
  { name: 'art', cmd: ['node', 'art/build.mjs'] },
  { name: 'backgrounds', cmd: ['node', 'art/backgrounds/build.mjs'] },
  { name: 'icon', cmd: ['node', 'art/icon/build.mjs'] },
  { name: 'flags', cmd: ['node', 'flags/build.mjs'] },
  { name: 'fonts', cmd: ['node', 'fonts/build.mjs'] },
  { name: 'audio', cmd: ['bash', 'audio/build.sh'] },
];

const wanted = process.argv.slice(2);
let failed = false;
for (const step of steps) {
  if (wanted.length && !wanted.includes(step.name)) continue;
  if (!existsSync(join(here, step.cmd[1]))) {
    console.error(`[${step.name}] missing ${step.cmd[1]}`);
    failed = true;
    continue;
  }
  console.log(`[${step.name}] ${step.cmd.join(' ')}`);
  const started = Date.now();
  const r = spawnSync(step.cmd[0], step.cmd.slice(1), { cwd: here, stdio: 'inherit' });
  if (r.status !== 0) {
    console.error(`[${step.name}] FAILED (exit ${r.status})`);
    failed = true;
    break;
  }
  console.log(`[${step.name}] done in ${((Date.now() - started) / 1000).toFixed(1)} s`);
}
process.exit(failed ? 1 : 0);

// Finds a pair of equal tiles that can be linked by a path of at most three straight segments
// through empty cells (the board's margin counts as empty). The test's own search, written
// apart from the game's.
'use strict';

const STEPS = [[1, 0], [-1, 0], [0, 1], [0, -1]];

// True when `to` can be reached from `from` with at most two turns over empty cells.
function linked(faces, from, to) {
  const rows = faces.length;
  const cols = faces[0].length;
  // best[r][c][d]: fewest turns to stand on (r, c) moving in direction d.
  const best = faces.map((row) => row.map(() => [9, 9, 9, 9]));
  const queue = [];
  for (let d = 0; d < 4; ++d) queue.push([from[0], from[1], d, 0]);
  while (queue.length > 0) {
    const [r, c, d, turns] = queue.shift();
    const nr = r + STEPS[d][0];
    const nc = c + STEPS[d][1];
    if (nr < 0 || nc < 0 || nr >= rows || nc >= cols) continue;
    if (nr === to[0] && nc === to[1]) return true;
    if (faces[nr][nc] !== -1) continue;
    for (let nd = 0; nd < 4; ++nd) {
      const t = turns + (nd === d ? 0 : 1);
      if (t > 2 || best[nr][nc][nd] <= t) continue;
      best[nr][nc][nd] = t;
      queue.push([nr, nc, nd, t]);
    }
  }
  return false;
}

// [[r1, c1], [r2, c2]] or null.
function findPair(faces) {
  const cells = [];
  faces.forEach((row, r) => row.forEach((f, c) => { if (f >= 0) cells.push([r, c]); }));
  for (let i = 0; i < cells.length; ++i) {
    for (let j = i + 1; j < cells.length; ++j) {
      const a = cells[i];
      const b = cells[j];
      if (faces[a[0]][a[1]] === faces[b[0]][b[1]] && linked(faces, a, b)) return [a, b];
    }
  }
  return null;
}

module.exports = { findPair, linked };

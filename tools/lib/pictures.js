// What the picture tools share: the pinned icon set, our edits of its icons,
// the SVG wrapping, the label-width measure and the contrast check on the
// board's two backgrounds. Used by tools/make-pictures and tools/make-library.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');

const PACKAGE = '@iconify-json/fluent-emoji-flat@1.2.6'; // pinned: reruns give the same pictures

// Qt Svg 6.4 draws these wrongly, so icons using them are refused.
const UNSUPPORTED = /<(clipPath|mask|filter)\b|\b(clip-path|mask|filter)=/;
const MAX_NAME_PX = 140; // label is 148 px wide; keep a little margin

// Where the set has no icon a four-year-old names at once (seen at 119 px on
// both backgrounds), we edit one in the same flat style or draw our own,
// keyed by our picture name and the icon it edits. Each edit is listed in the
// licence file by its note.
const recolour = map => body => body.replace(/fill="(#[0-9a-f]{3,6})"/gi, (all, c) => `fill="${map[c.toLowerCase()] || c}"`);
// A circle with a frilled edge, as a lettuce's outer leaves: n waves of the
// given depth, as one path.
function frilled(cx, cy, r, n, depth) {
  const point = t => {
    const rr = r - depth + depth * Math.cos(t * n);
    return `${(cx + rr * Math.cos(t)).toFixed(2)} ${(cy + rr * Math.sin(t)).toFixed(2)}`;
  };
  const steps = n * 6;
  return 'M' + Array.from({ length: steps }, (_, i) => point((2 * Math.PI * i) / steps)).join('L') + 'z';
}

const EDITS = {
  // A yellow sponge with holes reads as cheese, next to kaas.
  spons: { icon: 'sponge', note: 'recoloured blue with a green scouring layer', edit: recolour({ '#f9c23c': '#4aa8f0', '#e19747': '#1f6fb8', '#ff8687': '#3aa552' }) },
  // The light grey blade vanished on the board, leaving a red hammer.
  bijl: { icon: 'axe', note: 'head and blade recoloured dark and light steel', edit: recolour({ '#f8312f': '#5d6873', '#d3d3d3': '#9fb4c7' }) },
  slot: { icon: 'locked', note: 'shackle recoloured dark steel', edit: recolour({ '#d3d3d3': '#6f7e8c' }) },
  // Only a glass (read as water) or a baby bottle: our own milk carton.
  melk: { icon: null, note: 'drawn for this game in the same flat style (a milk carton)', draw:
    '<path fill="#1c6fc0" d="M21 12l5-3v18.5L21 30z"/>' +
    '<path fill="#3a8ee6" d="M21 12l5-3l-4-5.5H10.5L7 12z"/>' +
    '<path fill="#9bc8f2" d="M7 12l3.5-8.5H22L18 12z"/>' +
    '<rect width="8" height="2.2" x="10.5" y="1.8" fill="#1c6fc0" rx=".6"/>' +
    '<rect width="14" height="18" x="7" y="12" fill="#fff" rx=".6"/>' +
    '<path fill="#3a8ee6" d="M7 21c2.5-1.6 4.5 1.2 7 0s4.5-1.4 7 0v8.4a.6.6 0 0 1-.6.6H7.6a.6.6 0 0 1-.6-.6z"/>' +
    '<path fill="#5a9be0" d="M21 21.5c1.8-.6 3.2-1.6 5-1.2V27.5L21 30z"/>' +
    '<path fill="#fff" d="M14 21.6c1.5 2 2.4 3.2 2.4 4.3a2.4 2.4 0 0 1-4.8 0c0-1.1.9-2.3 2.4-4.3"/>' },
  // The only full-square scene: the track alone, without sky and grass.
  rails: { icon: 'railway-track', note: 'sky and grass left out, the track stretched and centred', edit: body =>
    `<g transform="translate(0 -19) scale(1 1.5)">${body.replace(/<path fill="#(50e2ff|00d26a)"[^>]*\/>/g, '')}</g>` },
  // The set's chicken is a rooster: our own brown hen, with a small comb and
  // a short tail, as a child draws one.
  kip: { icon: null, note: 'drawn for this game in the same flat style (a brown hen)', draw:
    '<path fill="#7a4322" d="M2.8 11.5c2.2-1.4 4.6-.4 5.8 1.8l-.8 5.6C5 18.6 2.8 15.6 2.8 11.5z"/>' +
    '<ellipse cx="14" cy="19" rx="10" ry="7.5" fill="#b06a3b"/>' +
    '<path fill="#b06a3b" d="M18.6 18c-1.4-4.4-.4-9.6 3.8-10.8c3.2-.9 5.4 1 5.4 3.9c0 2-1 3.2-2 4.1l-2.4 4.6z"/>' +
    '<path fill="#e8382d" d="M21.6 7.4c-.2-1.4.9-2.2 1.8-1.7c.6-.9 1.9-.7 2.1.3c1 .1 1.3 1.2.7 1.8z"/>' +
    '<path fill="#f4b400" d="M27.6 9.9l2.8 1.2l-2.7 1.2z"/>' +
    '<path fill="#e8382d" d="M27.2 12.6c.8 0 1.1 1.1.6 1.9c-.5.7-1.5.4-1.5-.4s.4-1.5.9-1.5z"/>' +
    '<circle cx="25.2" cy="9.7" r=".95" fill="#1c1c1c"/>' +
    '<path fill="#8a4f2a" d="M8.6 17.2c3-1.2 7.2-1.2 9.4.8c-1 3.2-4.2 5.2-8.2 4.2c-2-.5-2.4-3.8-1.2-5z"/>' +
    '<path fill="#f4a000" d="M11.6 26h1.5v3h1.8v1.2h-3.3zM16.6 26h1.5v3h1.8v1.2h-3.3z"/>' },
  // A purple crow: black, with the blackbird's orange beak and eye-ring.
  merel: { icon: 'blackbird', note: 'made a blackbird: black, with an orange beak and eye-ring', edit: body => recolour({
    '#503581': '#262626', '#7969b0': '#3a3a3a', '#9787cd': '#4d4d4d', '#fff': '#f7a21b', '#b4acbc': '#5b4a3b', '#898291': '#4a3c30' })(body)
    .replace('M21 5.5C18 7 15 7 15 7l-2-3h2s3 0 6 1.5', '') + '<path fill="#f39c12" d="M21 5.5C18 7 15 7 15 7l-2-3h2s3 0 6 1.5"/>' },
  // A round blue tropical fish: an orange goldfish, longer than it is high.
  goudvis: { icon: 'tropical-fish', note: 'recoloured orange and made longer than high, a goldfish', edit: body =>
    `<g transform="translate(0 4.5) scale(1 .72)">${recolour({
      '#00a6ed': '#ff8a1f', '#635994': '#e0620c', '#8d65c5': '#ff9f43', '#f9c23c': '#ffc266' })(body)}</g>` },
  // Green, it read as a grasshopper; a cricket is dark brown.
  krekel: { icon: 'cricket', note: 'recoloured dark brown, a cricket', edit: recolour({ '#86d72f': '#6b4423', '#c3ef3c': '#9a6a3c' }) },
  // A brown toadstool read as "paddenstoel": two white button mushrooms.
  champignon: { icon: 'brown-mushroom', note: 'recoloured white and drawn twice, two button mushrooms side by side', edit: body => {
    const white = recolour({ '#a74d4d': '#f3ede2', '#f08e6d': '#ddd2c0', '#ffbfb5': '#fbf7f0' })(body);
    return `<g transform="translate(13.5 9.5) scale(.58)">${white}</g><g transform="translate(0 3) scale(.8)">${white}</g>`;
  } },
  // A Halloween lantern: the face left out, a plain pumpkin with its ribs.
  pompoen: { icon: 'jack-o-lantern', note: 'the face left out and ribs added, a plain pumpkin', edit: body =>
    body.replace(/<path fill="#321b41"[^>]*\/>/g, '') +
    '<path fill="none" stroke="#d9582f" stroke-width=".9" stroke-linecap="round" d="M16 8.5c-3.2 4.5-3.2 15 0 20M16 8.5c3.2 4.5 3.2 15 0 20M10.5 8.2c-4.6 4.6-4.6 15.6 0 20M21.5 8.2c4.6 4.6 4.6 15.6 0 20"/>' },
  // A yellow New York cab: a dark car with a yellow roof sign, as in the Netherlands.
  taxi: { icon: 'taxi', note: 'recoloured dark with a yellow band and a yellow roof sign, as Dutch taxis are', edit: body => recolour({
    '#f9c23c': '#2f3237', '#fcd53f': '#fcd53f' })(body)
    .replace(/<path fill="#212121" d="M14 19h-2v2/, '<path fill="#fcd53f" d="M14 19h-2v2') +
    '<rect width="9" height="3.4" x="12.5" y="6.8" fill="#fcd53f" rx=".8"/>' +
    '<text x="17" y="9.45" fill="#212121" stroke="none" font-family="Liberation Sans, Arial, sans-serif" font-size="2.5" font-weight="bold" text-anchor="middle">TAXI</text>' },
  // A grey American cruiser: white, with the Dutch police's blue and orange stripes.
  politieauto: { icon: 'police-car', note: 'recoloured white with the Dutch police\'s blue and orange stripes and a blue light', edit: body => recolour({
    '#636363': '#f7f7f7', '#d3d3d3': '#ffffff', '#000': '#1d3f8f' })(body)
    .replace(/<path fill="#f92f60"/, '<path fill="#2f7dff"') +
    '<path fill="#1d4f9e" d="M8 19h16v1.7H8z"/>' +
    '<path fill="#ff6a13" d="M9.3 20.7h2.6l-1.2 2h-2.6zM14.5 20.7h2.6l-1.2 2h-2.6zM19.7 20.7h2.6l-1.2 2h-2.6z"/>' },
  // A red lady's boot with a heel: a green rubber boot for rain and mud.
  laars: { icon: null, note: 'drawn for this game in the same flat style (a rubber boot)', draw:
    '<path fill="#2e8b3a" d="M9 4.5C9 3.7 9.7 3 10.5 3h8c.8 0 1.5.7 1.5 1.5V18c0 1 .8 1.6 1.7 1.8l3.6.8c1.6.4 2.7 1.8 2.7 3.4V26H9z"/>' +
    '<rect width="12.6" height="2.8" x="8.2" y="2.8" fill="#41b552" rx="1"/>' +
    '<path fill="#4cc35c" d="M11 7.5h1.7v14.5H11z"/>' +
    '<path fill="#2b2b2b" d="M8.5 26h20v2a1 1 0 0 1-1 1h-18a1 1 0 0 1-1-1z"/>' },
  // The set's delivery truck reads as a lorry: a van.
  busje: { icon: null, note: 'drawn for this game in the same flat style (a van)', draw:
    '<path fill="#3a8ee6" d="M2 10.5C2 9.1 3.1 8 4.5 8H21c1 0 1.9.5 2.4 1.3l4.1 6.2c.3.5.5 1.1.5 1.7V24a1 1 0 0 1-1 1H3a1 1 0 0 1-1-1z"/>' +
    '<path fill="#cfeeff" d="M4 10h5v5H4zM10.5 10h5v5h-5zM17 10h4.2c.5 0 .9.2 1.2.6l3.1 4.4H17z"/>' +
    '<path fill="#1c6fc0" d="M2 18h26v2H2zM16.2 15.5h.9v7h-.9z"/>' +
    '<path fill="#ffd35c" d="M26.6 20.6H28v2h-1.4z"/>' +
    '<circle cx="8" cy="25" r="3.2" fill="#2b2b2b"/><circle cx="22" cy="25" r="3.2" fill="#2b2b2b"/>' +
    '<circle cx="8" cy="25" r="1.3" fill="#d3d3d3"/><circle cx="22" cy="25" r="1.3" fill="#d3d3d3"/>' },
  // The racket hid the ball: the ball alone.
  tennisbal: { icon: null, note: 'drawn for this game in the same flat style (a tennis ball)', draw:
    '<circle cx="16" cy="16" r="12.5" fill="#d7ea3c"/>' +
    '<path fill="#b8cb22" d="M16 28.5c6.9 0 12.5-5.6 12.5-12.5c0 5.5-5 10.5-12.5 10.5S4 22 3.6 18.2c1.1 5.9 6.3 10.3 12.4 10.3z"/>' +
    '<path fill="none" stroke="#fff" stroke-width="1.7" stroke-linecap="round" d="M6.3 7.5c4.3 3.6 4.3 13.4 0 17M25.7 7.5c-4.3 3.6-4.3 13.4 0 17"/>' },
  // A trophy: a child's drinking cup.
  beker: { icon: null, note: 'drawn for this game in the same flat style (a drinking cup)', draw:
    '<path fill="#1f6fb8" d="M21.6 11h2.9a3.5 3.5 0 0 1 3.5 3.5v2a3.5 3.5 0 0 1-3.5 3.5h-3.6l.2-2.4h3.4a1.2 1.2 0 0 0 1.2-1.2v-1.8a1.2 1.2 0 0 0-1.2-1.2h-3.1z"/>' +
    '<path fill="#4aa8f0" d="M6.8 8h15.4l-1.6 18.2A2 2 0 0 1 18.6 28h-8.2a2 2 0 0 1-2-1.8z"/>' +
    '<rect width="16.4" height="2.6" x="6.3" y="6.4" fill="#7cc3f7" rx="1"/>' +
    '<circle cx="11.5" cy="15" r="1.6" fill="#fff"/><circle cx="16.5" cy="19" r="1.6" fill="#fff"/><circle cx="12.5" cy="23" r="1.4" fill="#fff"/>' },
  // A church bell: a bicycle bell on the handlebar.
  bel: { icon: null, note: 'drawn for this game in the same flat style (a bicycle bell)', draw:
    '<rect width="30" height="4" x="1" y="21" fill="#4f4f4f" rx="2"/>' +
    '<path fill="#7a7a7a" d="M13 17h6v6h-6z"/>' +
    '<circle cx="16" cy="14" r="10" fill="#b4c2cf"/>' +
    '<circle cx="16" cy="14" r="6.5" fill="#d5dee6"/>' +
    '<path fill="#fff" d="M9.2 10.5c1.2-2.6 3.7-4.3 6.6-4.5c-2.4 1.1-4.3 3-5.2 5.4z"/>' +
    '<circle cx="16" cy="14" r="1.8" fill="#8496a8"/>' +
    '<path fill="#e8382d" d="M21.5 20.2l5.8-3.4a1.6 1.6 0 0 1 1.6 2.8l-5.8 3.4z"/>' },
  // One leaf: a head of lettuce.
  sla: { icon: null, note: 'drawn for this game in the same flat style (a head of lettuce)', draw:
    `<path fill="#5aa832" d="${frilled(16, 17, 12.4, 14, 1.1)}"/>` +
    '<path fill="#3f8a24" d="M4.3 19c2 5 7 8.5 11.7 8.5s9.7-3.5 11.7-8.5c-2 3-6.2 5.2-11.7 5.2S6.3 22 4.3 19z"/>' +
    '<path fill="#8fd14f" d="M5.5 14c2-5.5 6-7.8 10.5-7.8c-3.2 2-5.2 5.3-5.7 9.8c-2-1.5-3.6-2.2-4.8-2zM26.5 14c-2-5.5-6-7.8-10.5-7.8c3.2 2 5.2 5.3 5.7 9.8c2-1.5 3.6-2.2 4.8-2z"/>' +
    '<circle cx="16" cy="15.5" r="5.8" fill="#c2ea7a"/>' +
    '<path fill="#e2f7b8" d="M15.4 10.5h1.2v10.5h-1.2z"/>' },
  // A jar with a blank label: a honey pot, the honey running over.
  honing: { icon: null, note: 'drawn for this game in the same flat style (a honey pot)', draw:
    '<path fill="#9a5b2e" d="M20.6 1.6l1.5.6l-2.8 7l-1.5-.6z"/>' +
    '<path fill="#d98a12" d="M7 12c0-2 1-3 3-3h12c2 0 3 1 3 3v12c0 3-2 5-5 5h-8c-3 0-5-2-5-5z"/>' +
    '<path fill="#f5b82e" d="M6 9.5C6 8 7 7 8.5 7h15C25 7 26 8 26 9.5S25 12 23.5 12h-15C7 12 6 11 6 9.5z"/>' +
    '<path fill="#f5b82e" d="M9 11h3v4.5a1.5 1.5 0 0 1-3 0zM19 11h2.6v6.5a1.3 1.3 0 0 1-2.6 0z"/>' +
    '<rect width="10" height="6" x="11" y="18.5" fill="#fff3cf" rx="1"/>' +
    '<ellipse cx="16" cy="21.5" fill="#f9c23c" rx="2.6" ry="1.8"/><path fill="#2b2b2b" d="M15 19.8h.8v3.4H15zM16.8 19.8h.8v3.4h-.8z"/>' },
  // A club sandwich: a Dutch slice of bread with chocolate sprinkles.
  boterham: { icon: null, note: 'drawn for this game in the same flat style (a slice of bread with sprinkles)', draw:
    '<path fill="#c98a45" d="M5 13c0-5 3-8 7-8c1.5 0 2.7.6 4 1.3C17.3 5.6 18.5 5 20 5c4 0 7 3 7 8c0 1.5-.6 2.6-1.5 3.3V27a1 1 0 0 1-1 1h-17a1 1 0 0 1-1-1V16.3C5.6 15.6 5 14.5 5 13z"/>' +
    '<path fill="#f6dfae" d="M7 13c0-3.7 2.3-6 5-6c1.5 0 2.8.7 4 1.7c1.2-1 2.5-1.7 4-1.7c2.7 0 5 2.3 5 6c0 1.2-.6 2.2-1.5 2.6V26h-15V15.6C7.6 15.2 7 14.2 7 13z"/>' +
    '<path fill="#5b3420" d="M10 13h1.7v.8H10zM14 11h.8v1.7H14zM18 14h1.7v.8H18zM12 18h.8v1.7H12zM16 16.5h1.7v.8H16zM20 19h.8v1.7H20zM11 22.5h1.7v.8H11zM17 22h.8v1.7H17zM21 11.5h.8v1.7H21zM14 20h1.7v.8H14zM19.5 23.5h1.7v.8h-1.7z"/>' },
  // A stack with syrup: one flat Dutch pancake on a plate.
  pannenkoek: { icon: null, note: 'drawn for this game in the same flat style (a pancake on a plate)', draw:
    '<ellipse cx="16" cy="19" fill="#d6e2ee" rx="14.5" ry="8.5"/>' +
    '<ellipse cx="16" cy="18.5" fill="#fff" rx="11.5" ry="6.3"/>' +
    '<ellipse cx="16" cy="17.6" fill="#f0b24a" rx="10.5" ry="5.6"/>' +
    '<path fill="#c7832c" d="M10.6 16.4a1.7 1 0 1 0 3.4 0a1.7 1 0 1 0-3.4 0M17 19.6a1.5.8 0 1 0 3 0a1.5.8 0 1 0-3 0M19.2 15a1.2.7 0 1 0 2.4 0a1.2.7 0 1 0-2.4 0M12.6 20.2a1 .6 0 1 0 2 0a1 .6 0 1 0-2 0"/>' },
  // A flan: a Dutch mould pudding with red sauce.
  pudding: { icon: null, note: 'drawn for this game in the same flat style (a mould pudding with red sauce)', draw:
    '<ellipse cx="16" cy="26.5" fill="#d6e2ee" rx="14" ry="3.5"/>' +
    '<path fill="#f7d774" d="M6.5 26c-.5-5.5 1-11.5 3.2-14.5c1.6-2.1 11-2.1 12.6 0c2.2 3 3.7 9 3.2 14.5z"/>' +
    '<path fill="#e0b540" d="M11.2 12.6l-1.6 13.4h1.9l1-13.4zM15.1 13h1.8v13h-1.8zM20.8 12.6l1 13.4h1.9l-1.6-13.4z"/>' +
    '<path fill="#c8102e" d="M9.6 11.8c.3 1.8 1.3 2.4 1.8 1.2c.4 1.8 1.6 2.2 2 .4c.4 2.2 1.8 2.2 2.3.2c.6 2 1.9 1.8 2.2-.2c.6 1.6 1.8 1.4 2-.4c.6 1 1.4.6 1.6-1.2c-2.4-1.8-9.5-1.8-11.9 0z"/>' },
  // An American schoolhouse: a Dutch school of brick, big windows, a sign.
  school: { icon: null, note: 'drawn for this game in the same flat style (a Dutch brick school)', draw:
    '<path fill="#b5533c" d="M2 13h28v15H2z"/>' +
    '<path fill="#8f3f2d" d="M2 17h28v.6H2zM2 21.5h28v.6H2zM2 25.5h28v.6H2z"/>' +
    '<path fill="#4f4540" d="M1 10.8h30v2.6H1z"/><path fill="#b5533c" d="M13 5h6v6h-6z"/><path fill="#4f4540" d="M12 3.5h8L16 1z"/>' +
    '<circle cx="16" cy="8" r="1.8" fill="#fff"/><path fill="#2b2b2b" d="M15.7 6.8h.6v1.5h1.1v.5h-1.7z"/>' +
    '<path fill="#fff" d="M3.5 15h7.5v6.5H3.5zM21 15h7.5v6.5H21z"/><path fill="#9fd8f7" d="M4.3 15.8h2.6v4.9H4.3zM7.6 15.8h2.6v4.9H7.6zM21.8 15.8h2.6v4.9h-2.6zM25.1 15.8h2.6v4.9h-2.6z"/>' +
    '<path fill="#2f6db5" d="M13.5 19.5h5V28h-5z"/><path fill="#fcd53f" d="M17.2 23.5h.8v1h-.8z"/>' +
    '<rect width="9" height="2.8" x="11.5" y="15.2" fill="#fff" rx=".5"/>' +
    '<text x="16" y="17.3" fill="#2f6db5" stroke="none" font-family="Liberation Sans, Arial, sans-serif" font-size="2.1" font-weight="bold" text-anchor="middle">SCHOOL</text>' },
  // A flat tan oval: a shine makes it an egg.
  ei: { icon: 'egg', note: 'a shine added', edit: body => body + '<ellipse cx="12" cy="11" fill="#fbd7ab" rx="1.8" ry="3.4" transform="rotate(22 12 11)"/>' },
};

function fail(tool, msg) { console.error(`${tool}: ${msg}`); process.exit(1); }

// The texts of some files of a pinned npm package, by their path in it:
// read from `folder` (the package already unpacked) when given, otherwise
// fetched with `npm pack` into a temporary folder.
function packageTexts(pkg, files, folder) {
  const read = dir => Object.fromEntries(files.map(f => [f, fs.readFileSync(path.join(dir, f), 'utf8')]));
  if (folder) return read(folder);
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'plonkies-pack-'));
  try {
    const out = execFileSync('npm', ['pack', '--json', pkg], { cwd: tmp, encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'] });
    const tgz = path.join(tmp, JSON.parse(out)[0].filename);
    execFileSync('tar', ['-xzf', tgz, '-C', tmp, ...files.map(f => 'package/' + f)]);
    return read(path.join(tmp, 'package'));
  } finally {
    fs.rmSync(tmp, { recursive: true, force: true });
  }
}

// The icon set: a local icons.json when given, else the pinned package's.
const loadIcons = local => JSON.parse(local ? fs.readFileSync(local, 'utf8') : packageTexts(PACKAGE, ['icons.json'])['icons.json']);

const wrap = body => `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32" width="32" height="32">${body}</svg>\n`;

// The svg text for one of our pictures: its icon, edited where EDITS says
// so, or our own drawing. Throws when the icon cannot be used.
function pictureSvg(set, picture, icon) {
  const edit = EDITS[picture];
  if (edit && edit.draw && icon === null) return wrap(edit.draw);
  return iconSvg(set, icon, edit && edit.icon === icon ? edit.edit : null);
}

// Returns the svg text for one icon, following an alias to its parent.
function iconSvg(set, name, edit) {
  let icon = set.icons[name];
  let hFlip = false, vFlip = false;
  const alias = set.aliases && set.aliases[name];
  if (!icon && alias) {
    icon = set.icons[alias.parent];
    if (alias.rotate) throw new Error(`${name}: rotated alias not handled`);
    hFlip = !!alias.hFlip; vFlip = !!alias.vFlip;
  }
  if (!icon) throw new Error(`icon ${name} is not in the set`);
  if (UNSUPPORTED.test(icon.body)) throw new Error(`icon ${name} uses clipPath/mask/filter; pick another`);
  const left = icon.left ?? set.left ?? 0, top = icon.top ?? set.top ?? 0;
  const w = icon.width ?? set.width ?? 16, h = icon.height ?? set.height ?? 16;
  let body = edit ? edit(icon.body) : icon.body;
  if (hFlip || vFlip) {
    const t = `translate(${hFlip ? 2 * left + w : 0} ${vFlip ? 2 * top + h : 0}) scale(${hFlip ? -1 : 1} ${vFlip ? -1 : 1})`;
    body = `<g transform="${t}">${body}</g>`;
  }
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="${left} ${top} ${w} ${h}" width="${w}" height="${h}">${body}</svg>\n`;
}

// Width in pixels of a name in the label font (Arial 15.75pt bold = 21 px),
// or null when ImageMagick is not installed.
function nameWidth(name) {
  const widths = nameWidths([name]);
  return widths && widths[0];
}

// The widths of many names in one run of ImageMagick, or null without it.
function nameWidths(names) {
  try {
    const out = execFileSync('convert', ['-font', 'Liberation-Sans-Bold', '-pointsize', '21',
      ...names.map(n => 'label:' + n.replace(/[%@\\]/g, '\\$&')), '-format', '%w\n', 'info:'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    return out.trim().split('\n').map(Number);
  } catch { return null; }
}

// Contrast against the two backgrounds a picture lies on: the grey board
// (partners) and the yellow column (cards), judged at the board's size. A
// mean over the whole picture hid a light grey axe blade or lock shackle that
// vanished on the board, so the parts are judged: a picture fails when more
// than MAX_FAINT_SHARE of its drawn area is closer than MAX_FAINT_DE (CIE76)
// to a background and joins it without an edge (see mergedShare).
// Every picture gets the same dark outline, so the set looks like one set and
// a light shape's edge (a white cloud, a grey cow) still shows.
const BACKGROUNDS = { board: [0xE0, 0xE0, 0xE0], column: [0xFF, 0xFF, 0xC0] };
const SIZE = 119; // the pictures' size on the board
const MAX_FAINT_DE = 10;
const MAX_FAINT_SHARE = 0.02;
const OUTLINE = '<g stroke="#4A4A4A" stroke-width="1.2" stroke-linejoin="round">';

function lab([r, g, b]) {
  const lin = c => { c /= 255; return c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4); };
  const [R, G, B] = [lin(r), lin(g), lin(b)];
  const f = t => t > 0.008856 ? Math.cbrt(t) : 7.787 * t + 16 / 116;
  const X = f((R * 0.4124 + G * 0.3576 + B * 0.1805) / 0.95047);
  const Y = f(R * 0.2126 + G * 0.7152 + B * 0.0722);
  const Z = f((R * 0.0193 + G * 0.1192 + B * 0.9505) / 1.08883);
  return [116 * Y - 16, 500 * (X - Y), 200 * (Y - Z)];
}

// RGBA bytes of the svg rendered at SIZE x SIZE, or null without the tools.
function render(svg) {
  try {
    const png = execFileSync('rsvg-convert', ['-w', String(SIZE), '-h', String(SIZE)], { input: svg, stdio: ['pipe', 'pipe', 'ignore'] });
    return execFileSync('convert', ['png:-', '-depth', '8', 'rgba:-'], { input: png, stdio: ['pipe', 'pipe', 'ignore'] });
  } catch { return null; }
}

// The share of the drawn area that merges with one background: the drawn
// pixels closer than MAX_FAINT_DE to it that join, through such pixels, the
// background itself around the picture or in its holes. A faint part with an
// edge round it (a white cloud in its outline) still shows as a shape.
function mergedShare(rgba, background) {
  const W = SIZE, bg = lab(background);
  const drawn = i => rgba[4 * i + 3] >= 128;
  const faint = new Uint8Array(W * W); // 1: faint or background, 2: reached
  const todo = [];
  let area = 0;
  for (let i = 0; i < W * W; i++) {
    if (!drawn(i)) { faint[i] = 2; todo.push(i); continue; }
    area++;
    const c = lab([rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]]);
    faint[i] = Math.hypot(c[0] - bg[0], c[1] - bg[1], c[2] - bg[2]) < MAX_FAINT_DE ? 1 : 0;
  }
  let merged = 0;
  while (todo.length) {
    const i = todo.pop(), x = i % W;
    for (const j of [x > 0 ? i - 1 : -1, x < W - 1 ? i + 1 : -1, i - W, i + W])
      if (j >= 0 && j < W * W && faint[j] === 1) { faint[j] = 2; merged++; todo.push(j); }
  }
  return area ? merged / area : 0;
}

// The first background a picture fades into, as { where, share }, false when
// it shows on both, or null without the tools.
function fadesInto(svg) {
  const rgba = render(svg);
  if (!rgba) return null;
  return Object.entries(BACKGROUNDS).map(([where, bg]) => ({ where, share: mergedShare(rgba, bg) }))
    .find(c => c.share > MAX_FAINT_SHARE) || false;
}

function withOutline(svg) {
  return svg.replace(/(<svg[^>]*>)([\s\S]*)(<\/svg>)/, (all, open, body, close) => `${open}${OUTLINE}${body}</g>${body}${close}`);
}

// The pictures of [name, svg] pairs that fade into a background, each as
// "name (why)"; null when the tools to render them are missing.
function faintPictures(svgs) {
  if (!render(wrap(''))) return null;
  const faint = [];
  for (const [name, svg] of svgs) {
    const fades = fadesInto(svg);
    if (fades) faint.push(`${name} (${(fades.share * 100).toFixed(1)}% of it merges with the ${fades.where})`);
  }
  return faint;
}

// The MIT licence of the icon set, under a list that says which files it covers.
function iconLicence(header) {
  return `${header}
Upstream project: https://github.com/microsoft/fluentui-emoji
They are used under the MIT License:

MIT License

Copyright (c) Microsoft Corporation.

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.
`;
}

// "a, b, c" wrapped at 72 columns, as the licence files list their pictures.
const fileList = files => files.join(', ').replace(/(.{1,72})(?:, |$)/g, '$1,\n').replace(/,\n$/, '');

module.exports = {
  PACKAGE, MAX_NAME_PX, EDITS, fail, packageTexts, loadIcons, wrap, pictureSvg, iconSvg, nameWidth, nameWidths,
  withOutline, faintPictures, iconLicence, fileList,
};

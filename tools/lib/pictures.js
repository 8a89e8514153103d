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
const EDITS = {
  // A yellow sponge with holes reads as cheese, next to kaas.
  spons: { icon: 'sponge', note: 'recoloured blue with a green scouring layer', edit: recolour({ '#f9c23c': '#4aa8f0', '#e19747': '#1f6fb8', '#ff8687': '#3aa552' }) },
  // The light grey blade vanished on the board, leaving a red hammer.
  bijl: { icon: 'axe', note: 'head and blade recoloured dark and light steel', edit: recolour({ '#f8312f': '#5d6873', '#d3d3d3': '#9fb4c7' }) },
  slot: { icon: 'locked', note: 'shackle recoloured dark steel', edit: recolour({ '#d3d3d3': '#6f7e8c' }) },
  // The honey pot reads as a cupcake: a glass jar of golden honey instead.
  honing: { icon: 'jar', note: 'the jar filled with golden honey, a brown lid and a honey drip added', edit: body => recolour({
    '#aeddff': '#f5a623', '#fff': '#ffd35c', '#9b9b9b': '#fff1cc', '#bebebe': '#9a5b2e' })(body)
    .replace(/<path fill="#fff1cc" d="m22 5/, '<path fill="#7a4320" d="m22 5')
    .replace(/<\/g>$/, '<path fill="#e08a00" d="M6 7.2h20v1.2a1 1 0 0 1-2 0v-.2h-3.2v2.6a1.4 1.4 0 0 1-2.8 0V8.2H11v1.2a1 1 0 0 1-2 0V8.2H6z"/></g>') },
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
  // The set's chicken is a head with a big comb (a rooster): the whole
  // rooster made a hen, with a small comb and a short brown tail.
  kip: { icon: 'rooster', note: 'the rooster made a hen: a smaller comb, a shorter brown tail, a brown neck', edit: body => recolour({
    '#44911b': '#8a5a3c', '#ffb02e': '#b9774d' })(body)
    .replace(/<path fill="#8a5a3c"[^>]*\/>/, m => `<g transform="translate(18 13) scale(.78) translate(-18 -13)">${m}</g>`)
    .replace(/<path fill="#f8312f" d="M13.03[^>]*\/>/, m => `<g transform="translate(8 6.5) scale(.62) translate(-8 -6.5)">${m}</g>`) },
  // The only full-square scene: the track alone, without sky and grass.
  rails: { icon: 'railway-track', note: 'sky and grass left out, the track stretched and centred', edit: body =>
    `<g transform="translate(0 -19) scale(1 1.5)">${body.replace(/<path fill="#(50e2ff|00d26a)"[^>]*\/>/g, '')}</g>` },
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

// The terminal's size on any screen: as many columns as fit, never fewer
// than the game's longest line of text needs, with a smaller font where a
// narrow screen would otherwise cut lines off.

// The longest line of the game's fixed text has 69 characters.
export const MIN_COLUMNS = 70;
const MAX_COLUMNS = 100;
const LARGEST_FONT = 15;

// The font size (in quarter pixels) and the columns for `width` pixels of
// room, with characters `ratio` times as wide as the font size.
/** @param {number} width @param {number} ratio */
export function fit(width, ratio) {
  const fontSize = Math.min(LARGEST_FONT,
                            Math.floor((4 * width) / (MIN_COLUMNS * ratio)) / 4);
  const cols = Math.min(MAX_COLUMNS,
                        Math.max(MIN_COLUMNS, Math.floor(width / (fontSize * ratio))));
  return { fontSize, cols };
}

// How wide a character of `fontFamily` is, as a share of the font size.
/** @param {string} fontFamily */
function characterRatio(fontFamily) {
  const probe = document.createElement('span');
  probe.style.cssText = `position:absolute;visibility:hidden;white-space:pre;font:100px ${fontFamily}`;
  probe.textContent = 'W'.repeat(20);
  document.body.append(probe);
  const ratio = probe.getBoundingClientRect().width / 2000;
  probe.remove();
  return ratio;
}

// Sizes `term` to its container, now and whenever the window changes size.
/**
 * @param {import('./xterm.mjs').Terminal} term @param {HTMLElement} container
 * @param {() => number} rows
 */
export function fitToContainer(term, container, rows) {
  // Room for the scroll bar and the rounding of each cell to whole pixels.
  const SPARE_PIXELS = 16;
  // The page always names the terminal's font.
  const ratio = characterRatio(/** @type {string} */ (term.options.fontFamily));
  const apply = () => {
    const style = getComputedStyle(container);
    const width = container.clientWidth - parseFloat(style.paddingLeft) -
                  parseFloat(style.paddingRight) - SPARE_PIXELS;
    const { fontSize, cols } = fit(width, ratio);
    if (term.options.fontSize !== fontSize) term.options.fontSize = fontSize;
    if (term.cols !== cols || term.rows !== rows()) term.resize(cols, rows());
  };
  apply();
  addEventListener('resize', apply);
}

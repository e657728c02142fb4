// The page's address: what its query asks, the game link in its fragment,
// and the address of the page of another build. Everything that reads or
// changes the address goes through here.

// ?record keeps the program's output for the tests; ?build names the build
// whose cached page this is (an earlier one, to finish a game of it); ?game
// a kept game that the page of another version handed over to resume. The
// query does not change while the page lives: it is read once.
/** @type {{ record: boolean, build: string | null, game: string | null } | null} */
let query = null;

export function pageQuery() {
  if (query === null) {
    const read = new URLSearchParams(location.search);
    query = { record: read.has('record'), build: read.get('build'), game: read.get('game') };
  }
  return query;
}

// The page's address without its query and fragment: where a game link
// leads.
export const pageAddress = () => location.href.replace(/[?#].*$/, '');

// The fragment, where a game link rides.
export const fragment = () => location.hash;

// Takes the game link `link` (a fragment) out of the address, so that a
// reload does not open it again; a link that has come since stays.
/** @param {string} link */
export function dropLink(link) {
  if (location.hash !== link) return;
  history.replaceState(history.state, '', location.href.replace(/#.*$/, ''));
}

// Goes to the page of the build whose cache is `there`, to resume kept game
// `game` there or to open the link in this address (`withLink`), keeping
// ?record; `replace` leaves this page out of the history.
/** @param {string} there @param {{ game?: string, withLink?: boolean, replace?: boolean }} what */
export function moveToBuildPage(there, { game, withLink = false, replace = false }) {
  const next = new URLSearchParams({ build: there });
  if (game !== undefined) next.set('game', game);
  if (pageQuery().record) next.set('record', '');
  const address = `./?${next}${withLink ? location.hash : ''}`;
  if (replace) location.replace(address);
  else location.assign(address);
}

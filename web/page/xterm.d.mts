// The site's copy of xterm.js (xterm.mjs, copied in by build-site.js), as
// its package declares it.
export { Terminal } from '@xterm/xterm';

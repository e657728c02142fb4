// The site's copy of lean-qr (lean-qr.mjs, copied in by build-site.js), as
// its package declares it.
export * from 'lean-qr';

// The program's build, which build-site.js writes as build.mjs.
export const BUILD_ID: string;

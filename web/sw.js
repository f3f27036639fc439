// The site's service worker: every file of the page is kept in a cache as it
// comes from the server, and given from there when the network is down, so
// a class keeps playing (and the site can be installed as an app).
'use strict';

const CacheName = 'mazequiz-site';
const SiteFiles = ['./', 'index.html', 'page.css', 'zip.js', 'store.js', 'files.js', 'audio.js', 'screen.js', 'touch.js', 'upload.js', 'program.js', 'page.js',
  'mazequiz.js.gz', 'mazequiz.wasm.gz', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CacheName).then(c => c.addAll(SiteFiles)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', event => event.waitUntil(self.clients.claim()));

// The network first (a new version of the site is seen at once), the cache when it fails.
self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(response => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CacheName).then(c => c.put(request, copy));
    }
    return response;
  }, () => caches.match(request, { ignoreSearch: true }).then(r => r || Response.error())));
});

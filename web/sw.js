// The site's service worker: every file of the page is kept in a cache as it
// comes from the server, and given from there when the network is down, so
// a class keeps playing (and the site can be installed as an app). Each
// version of the site has a cache of its own; the page asks for its files
// with the version (`?v=`), so a cache holds one version's files only.
'use strict';

const Version = '';  // the site's version, stamped in by the build
const CacheName = 'mazequiz-site-' + Version;
const SiteFiles = [];  // the site's files, listed by the build from the ones index.html names
const TopicsFolder = new URL('topics/', self.registration.scope).href;
const versioned = f => (f === './' || f === 'index.html' || !Version ? f : f + '?v=' + Version);

// Every file past the browser's HTTP cache: a plain server sends no
// Cache-Control, and the cache would give files of the last version for hours.
self.addEventListener('install', event => {
  event.waitUntil(caches.open(CacheName)
    .then(c => c.addAll(SiteFiles.map(f => new Request(versioned(f), { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});
self.addEventListener('activate', event => event.waitUntil(
  caches.keys().then(names => Promise.all(names.filter(n => n.startsWith('mazequiz-site') && n !== CacheName)
    .map(n => caches.delete(n)))).then(() => self.clients.claim())));

// The network first (a new version of the site is seen at once), the cache
// when it fails. The page itself (index.html, small) comes whole each time:
// a server's 304 would hand back a cached page whose files were published
// again with the same date.
self.addEventListener('fetch', event => {
  const request = event.request;
  const url = new URL(request.url);
  // The teacher's files beside the page (topics/) go to the network as the
  // page asked for them: the page keeps what it took of them in its own storage.
  if (request.method !== 'GET' || url.origin !== self.location.origin || url.href.startsWith(TopicsFolder)) return;
  const page = request.mode === 'navigate' || /\/(index\.html)?$/.test(url.pathname);
  event.respondWith(fetch(request, { cache: page ? 'reload' : 'no-cache' }).then(response => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CacheName).then(c => c.put(request, copy));
    }
    return response;
  }, () => caches.match(request).then(r => r || caches.match(request, { ignoreSearch: true })).then(r => r || Response.error())));
});

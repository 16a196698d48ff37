// The studio's entry: the screens by the address's fragment.
//   #/                    the site list
//   #/page/PATH           a page (its design view, object model and code)
//   #/page/PATH?tab=model the same with the object model editor open
import {fill, h} from './dom.js';
import {SiteView} from './site-view.js';
import {PageView} from './page-view.js';

let current = null;

function route() {
  const hash = decodeURIComponent(location.hash.slice(1) || '/');
  const [where, query = ''] = hash.split('?');
  const params = new URLSearchParams(query);
  if (current && current.leave) current.leave();
  current = null;
  fill(document.getElementById('banners'));
  fill(document.getElementById('actions'));
  const view = document.getElementById('view');
  if (where.startsWith('/page/')) {
    current = new PageView(view, where.slice('/page/'.length), params.get('tab') || 'design');
  } else {
    current = new SiteView(view);
  }
  current.show();
}

window.addEventListener('hashchange', route);
window.addEventListener('beforeunload', event => {
  if (current && current.hasUnsavedChanges && current.hasUnsavedChanges()) {
    event.preventDefault();
    event.returnValue = '';
  }
});
route();

export function setCrumbs(...items) {
  fill(document.getElementById('crumbs'), items.map((item, i) => [
    i ? h('span.sep', '/') : null,
    item.href ? h('a', {href: item.href}, item.text) : h('span.here', item.text),
  ]));
}

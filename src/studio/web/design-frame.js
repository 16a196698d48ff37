// The design view's script, run inside the page's design copy (and nothing
// else runs there): it outlines every server control, puts its kind and
// binding above it, shows the controls that show nothing themselves (hidden
// fields, objects) as small boxes, keeps the page from following links or
// submitting, and tells the studio which control the author clicks.
(function () {
  'use strict';
  var labels = (window.vxDesign && window.vxDesign.labels) || {};
  var selected = null;

  var style = document.createElement('style');
  style.textContent =
    '[data-vx-control]{outline:2px solid #2b6cd8 !important;outline-offset:1px;cursor:pointer !important}' +
    '[data-vx-control].vx-on{outline:3px solid #e4701e !important}' +
    '.vx-box{display:inline-block;box-sizing:border-box;min-width:4em;min-height:1.5em;padding:1px 6px;' +
    'font:11px/1.6 system-ui,sans-serif;color:#24415f;background:#eef4fc;border:1px dashed #7aa3da;' +
    'vertical-align:middle;overflow:hidden;white-space:nowrap;text-overflow:ellipsis}' +
    '.vx-label{position:absolute;z-index:2147483646;pointer-events:none;font:600 10px/14px system-ui,sans-serif;' +
    'color:#fff;background:#2b6cd8;padding:0 5px;border-radius:3px 3px 3px 0;white-space:nowrap;opacity:.93;' +
    'box-shadow:0 1px 2px rgba(0,0,0,.25)}' +
    '.vx-label.vx-on{background:#e4701e;z-index:2147483647;opacity:1}';
  (document.head || document.documentElement).appendChild(style);

  function attribute(el, name) {
    var value = el.getAttribute(name);
    return value === null ? '' : value;
  }

  // A control that shows nothing gets a box in its place, which carries its id.
  function box(el, text, width, height) {
    var span = document.createElement('span');
    span.className = 'vx-box';
    span.textContent = text;
    if (width) span.style.width = /^\d+$/.test(width) ? width + 'px' : width;
    if (height) span.style.height = /^\d+$/.test(height) ? height + 'px' : height;
    span.setAttribute('data-vx-control', attribute(el, 'data-vx-control'));
    el.removeAttribute('data-vx-control');
    el.parentNode.insertBefore(span, el.nextSibling);
    return span;
  }

  var controls = Array.prototype.slice.call(document.querySelectorAll('[data-vx-control]'));
  controls.forEach(function (el) {
    var tag = el.tagName;
    if (tag === 'INPUT' && attribute(el, 'type').toLowerCase() === 'hidden') {
      box(el, 'hidden \u00b7 ' + (attribute(el, 'name') || attribute(el, 'id')));
    } else if (tag === 'OBJECT') {
      var text = attribute(el, 'vxtext') || attribute(el, 'name') || attribute(el, 'id') || 'object';
      box(el, text, attribute(el, 'width'), attribute(el, 'height'));
      el.style.display = 'none';
    }
  });

  var layer = document.createElement('div');
  layer.setAttribute('aria-hidden', 'true');
  (document.body || document.documentElement).appendChild(layer);

  // One label per control, above its first tag that shows.
  function place() {
    layer.textContent = '';
    var done = {};
    var all = document.querySelectorAll('[data-vx-control]');
    for (var i = 0; i < all.length; i++) {
      var el = all[i];
      var id = el.getAttribute('data-vx-control');
      if (done[id]) continue;
      var rect = el.getBoundingClientRect();
      if (!rect.width && !rect.height) continue;
      done[id] = true;
      var label = document.createElement('div');
      label.className = 'vx-label' + (id === selected ? ' vx-on' : '');
      label.textContent = labels[id] || '';
      label.style.left = Math.max(0, rect.left + window.scrollX - 1) + 'px';
      label.style.top = Math.max(0, rect.top + window.scrollY - 15) + 'px';
      layer.appendChild(label);
    }
  }

  function select(id, scroll) {
    selected = id === null || id === undefined ? null : String(id);
    var all = document.querySelectorAll('[data-vx-control]');
    var first = null;
    for (var i = 0; i < all.length; i++) {
      var on = all[i].getAttribute('data-vx-control') === selected;
      all[i].classList.toggle('vx-on', on);
      if (on && !first) first = all[i];
    }
    place();
    if (scroll && first) first.scrollIntoView({block: 'nearest', inline: 'nearest'});
  }

  function controlOf(target) {
    return target && target.closest ? target.closest('[data-vx-control]') : null;
  }

  // The page is shown, not used: nothing navigates, submits or takes focus.
  document.addEventListener('click', function (event) {
    event.preventDefault();
    event.stopPropagation();
    var el = controlOf(event.target);
    if (!el) return;
    var id = el.getAttribute('data-vx-control');
    select(id, false);
    parent.postMessage({type: 'vx-select', id: Number(id)}, '*');
  }, true);
  document.addEventListener('mousedown', function (event) {
    if (controlOf(event.target)) event.preventDefault();
  }, true);
  document.addEventListener('submit', function (event) { event.preventDefault(); }, true);
  document.addEventListener('keydown', function (event) {
    if (event.key === 'Enter') event.preventDefault();
  }, true);

  window.addEventListener('message', function (event) {
    if (event.source !== parent || !event.data || event.data.type !== 'vx-highlight') return;
    select(event.data.id, event.data.scroll);
  });
  window.addEventListener('resize', place);
  window.addEventListener('load', place);
  place();
  parent.postMessage({type: 'vx-ready'}, '*');
})();

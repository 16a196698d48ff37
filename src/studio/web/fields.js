// Form fields shared by the property panel and the model editor: each with
// a label, a key that keeps the focus on it when the panel is drawn again,
// and room for the remarks (errors, warnings) that belong beside it.
import {h} from './dom.js';

export function field(label, control, {key, hint, remarks = [], wide = false} = {}) {
  if (key) control.dataset.key = key;
  control.setAttribute('aria-label', label);
  return h('label.field' + (wide ? '.wide' : ''), {dataset: key ? {field: key} : null},
    h('span.field-label', label),
    control,
    hint ? h('span.field-hint', hint) : null,
    h('span.remarks', remarks.map(remark)));
}

export function remark(r) {
  return h('span.remark.' + (r.severity === 'error' ? 'error' : 'warning'), r.message);
}

// Shows `message` as an error beside the field of `key` inside `root`.
export function showFieldError(root, key, message) {
  const box = root.querySelector(`[data-field="${CSS.escape(key)}"] .remarks`);
  if (!box) return false;
  box.prepend(remark({severity: 'error', message}));
  return true;
}

export function textInput(value, onchange, attributes = {}) {
  return h('input', {type: 'text', value: value ?? '', spellcheck: 'false', onchange, ...attributes});
}

export function textArea(value, onchange, attributes = {}) {
  return h('textarea', {value: value ?? '', spellcheck: 'false', rows: 2, onchange, ...attributes});
}

// A select of [value, text] choices; a value not among them is kept as a
// choice of its own, so that nothing the file holds is changed by showing it.
export function select(value, choices, onchange, attributes = {}) {
  const list = choices.slice();
  if (value !== null && value !== undefined && !list.some(([v]) => v === value)) {
    list.push([value, `${value} (not a known value)`]);
  }
  const el = h('select', {onchange, ...attributes},
    list.map(([v, text]) => h('option', {value: v}, text)));
  el.value = value ?? '';
  return el;
}

// Keeps the focus on the field of the same key after `draw` replaces them.
export function keepingFocus(root, draw) {
  const active = document.activeElement;
  const key = active && root.contains(active) ? active.dataset.key : null;
  const selection = key && 'selectionStart' in active ? [active.selectionStart, active.selectionEnd] : null;
  draw();
  if (!key) return;
  const again = root.querySelector(`[data-key="${CSS.escape(key)}"]`);
  if (!again) return;
  again.focus();
  if (selection) {
    try { again.setSelectionRange(...selection); } catch (e) { /* not a text field */ }
  }
}

// The design view: the page in a sandboxed frame with its server controls
// outlined and labelled, the list of the controls, and the property panel of
// the selected one. An edit in the panel changes the control's tag in the
// page (only that tag), and the page's state comes back with everything
// regenerated.
import {designUrl} from './api.js';
import {fill, h} from './dom.js';
import {field, keepingFocus, remark, select, showFieldError, textArea, textInput} from './fields.js';

const kInputTypes = ['text', 'hidden', 'password', 'button', 'submit', 'reset', 'checkbox', 'radio', 'image', 'file']
  .map(t => [t, t]);
const kDataTypes = ['String', 'boolean', 'char', 'byte', 'short', 'int', 'long', 'float', 'double'];
const kLinkBindings = ['Constant', 'Page Parameter', 'Variable', 'Session Variable', 'Expression', 'Control',
                       'Component Property', 'NONE'].map(b => [b, b]);
const kPageVariable = '<Page Variable>';
const kPageParameter = '<Page Parameter>';
const kSessionVariable = '<Session Variable>';

export class DesignView {
  constructor(root, page) {
    this.root = root;
    this.page = page;
    this.selected = null;
    this.revision = null;
    this.frame = h('iframe.design-frame', {
      sandbox: 'allow-scripts', referrerpolicy: 'no-referrer',
      title: 'The page, with its server controls outlined',
    });
    this.list = h('ul.control-list', {role: 'listbox', 'aria-label': 'Server controls'});
    this.props = h('div.props');
    this.listCount = h('span.count');
    fill(root, h('div.design',
      h('div.frame-box', this.frame),
      h('aside.inspector',
        h('div.control-list-box', h('h2', 'Server controls ', this.listCount), this.list),
        this.props)));
    this.onMessage = event => {
      if (event.source !== this.frame.contentWindow || !event.data) return;
      if (event.data.type === 'vx-select') this.select(event.data.id);
      if (event.data.type === 'vx-ready' && this.selected !== null) this.highlight(false);
    };
    window.addEventListener('message', this.onMessage);
  }

  leave() {
    window.removeEventListener('message', this.onMessage);
    clearTimeout(this.reloadTimer);
  }

  update(state) {
    this.state = state;
    if (this.selected !== null && !state.controls.some(c => c.id === this.selected)) this.selected = null;
    this.refresh();
  }

  // Draws the view when it is in sight (the page's state may change while
  // the object model is shown). The frame shows the page again a moment
  // after the last change, not once for every keystroke's change.
  refresh() {
    if (!this.state || this.root.hidden) return;
    if (this.state.revision !== this.revision) {
      clearTimeout(this.reloadTimer);
      const first = this.revision === null;
      this.reloadTimer = setTimeout(() => {
        this.revision = this.state.revision;
        this.frame.src = designUrl(this.state.path, this.state.revision);
      }, first ? 0 : 250);
    }
    // Only what changed is drawn again: most edits change one control.
    const list = JSON.stringify(this.state.controls.map(c => [c.id, c.name, c.label, c.findings.length]));
    if (list !== this.listDrawn) this.drawList();
    const selected = this.state.controls.find(c => c.id === this.selected);
    const props = JSON.stringify([selected, this.state.model.form.variables.map(v => v.name),
                                  this.state.model.form.parameters.map(p => p.name),
                                  this.state.model.form.components.map(t => t.name)]);
    if (props !== this.propsDrawn) {
      this.propsDrawn = props;
      keepingFocus(this.props, () => this.drawProps());
    }
  }

  select(id) {
    this.selected = id;
    this.drawList();
    this.propsDrawn = null;
    this.drawProps();
    const on = this.list.querySelector('li.on');
    if (on) on.scrollIntoView({block: 'nearest'});
    this.highlight(true);
  }

  highlight(scroll) {
    if (this.frame.contentWindow) {
      this.frame.contentWindow.postMessage({type: 'vx-highlight', id: this.selected, scroll}, '*');
    }
  }

  drawList() {
    const controls = this.state.controls;
    this.listDrawn = JSON.stringify(controls.map(c => [c.id, c.name, c.label, c.findings.length]));
    this.listCount.textContent = String(controls.length);
    fill(this.list, controls.map(c => {
      const problems = c.findings.length;
      const worst = c.findings.some(f => f.severity === 'error') ? 'error' : 'warning';
      return h('li', {
        role: 'option', 'aria-selected': String(c.id === this.selected), class: c.id === this.selected ? 'on' : null,
        dataset: {id: String(c.id)}, tabindex: '0',
        onclick: () => this.select(c.id),
        onkeydown: e => { if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); this.select(c.id); } },
      },
      h('span.control-name', c.name ?? '(no name)'),
      h('span.control-kind', c.label),
      problems ? h('span.dot.' + worst, {title: `${problems} finding(s)`}) : null);
    }));
  }

  // Sends edits of the selected control's tag; an edit refused is shown
  // beside the field it came from.
  async commit(key, body) {
    const answer = await this.page.change('page/control', {id: this.selected, ...body});
    if (answer && answer.error) {
      if (!showFieldError(this.props, key, answer.error.message)) alert(answer.error.message);
    }
  }

  edit(key, name, value) {
    const edit = value === null || value === '' ? {name, remove: true} : value === true ? {name, bare: true} : {name, value};
    return this.commit(key, {edits: [edit]});
  }

  drawProps() {
    const c = this.state.controls.find(control => control.id === this.selected);
    if (!c) {
      fill(this.props, h('p.hint', 'Select a control on the page or in the list to see and change its properties.'));
      return;
    }
    fill(this.props,
      h('div.props-head',
        h('h2', c.name ?? '(no name)'),
        h('div.props-sub', `${c.kindLabel} \u00b7 <${c.tag}> \u00b7 `,
          h('a', {href: '#', onclick: e => { e.preventDefault(); this.page.showSourceLine(c.line); }}, `line ${c.line}`)),
        h('div.props-sub', `JSP ${c.jspClass} \u00b7 server JavaScript ${c.jsClass}`)),
      c.findings.length ? h('div.props-findings', c.findings.map(remark)) : null,
      this.generalFields(c),
      this.bindingFields(c),
      this.eventFields(c),
      c.linkArguments ? this.linkFields(c) : null);
  }

  generalFields(c) {
    const nameAttribute = c.nameAttribute || 'NAME';
    const fields = [
      field('Name', textInput(c.name, e => {
        if (!e.target.value) {
          showFieldError(this.props, 'name', 'a control needs a name: generation leaves a control without one out');
          return;
        }
        this.edit('name', nameAttribute, e.target.value);
      }), {key: 'name', hint: c.elements.length > 1 ? `${nameAttribute} of all ${c.elements.length} buttons` : nameAttribute}),
    ];
    if (c.tag.toUpperCase() === 'INPUT') {
      fields.push(field('Type', select((c.type ?? 'text').toLowerCase(), kInputTypes,
        e => this.edit('type', 'TYPE', e.target.value)), {key: 'type', hint: 'TYPE'}));
    }
    if (c.value) {
      fields.push(field('Initial value', textInput(c.value.text, e => this.edit('value', c.value.attribute, e.target.value)),
        {key: 'value', hint: c.value.attribute}));
    }
    if (c.checked !== null) {
      fields.push(field('Checked at first', h('input', {type: 'checkbox', checked: c.checked,
        onchange: e => this.edit('checked', 'CHECKED', e.target.checked ? true : null)}), {key: 'checked', hint: 'CHECKED'}));
    }
    if (c.choices) {
      const checked = c.choices.find(choice => choice.checked);
      fields.push(h('div.field', h('span.field-label', 'Initial value'),
        h('span.readonly', checked ? (checked.value ?? '(no VALUE)') : 'none checked'),
        h('span.field-hint', 'the CHECKED button of ' + c.choices.map(choice => choice.value ?? '?').join(', '))));
    }
    return h('fieldset', h('legend', 'Control'), fields);
  }

  bindingFields(c) {
    const model = this.state.model.form;
    const binding = c.binding || {component: null, attribute: null, dataType: null, readOnly: false};
    const component = binding.component ?? '';
    const choices = [['', 'not bound'], [kPageVariable, 'a page variable'], [kPageParameter, 'a page parameter'],
                     [kSessionVariable, 'a session variable'],
                     ...model.components.map(t => [t.name, `component object ${t.name}`])];
    const boundTo = select(component, choices, e => {
      if (e.target.value) {
        this.edit('component', 'VXBINDCOMPONENT', e.target.value);
      } else {
        this.commit('component', {edits: ['VXBINDCOMPONENT', 'VXBINDATTRIBUTE', 'VXBINDDATATYPE', 'VXBINDRO']
          .map(name => ({name, remove: true}))});
      }
    });
    const fields = [field('Bound to', boundTo, {key: 'component', hint: 'VXBINDCOMPONENT'})];
    if (component) {
      const onMember = e => this.edit('member', 'VXBINDATTRIBUTE', e.target.value);
      let member;
      let label = 'Property';
      if (component === kPageVariable || component === kPageParameter) {
        const list = component === kPageVariable ? model.variables : model.parameters;
        label = component === kPageVariable ? 'Variable' : 'Parameter';
        member = select(binding.attribute ?? '', [['', `choose a ${label.toLowerCase()}`], ...list.map(o => [o.name, o.name])], onMember);
      } else {
        if (component === kSessionVariable) label = 'Session name';
        member = textInput(binding.attribute, onMember);
      }
      fields.push(field(label, member, {key: 'member', hint: 'VXBINDATTRIBUTE'}));
      const types = h('datalist#vx-data-types', kDataTypes.map(t => h('option', {value: t})));
      fields.push(field('Data type', textInput(binding.dataType, e => this.edit('dataType', 'VXBINDDATATYPE', e.target.value),
        {list: 'vx-data-types', placeholder: 'as the member is'}), {key: 'dataType', hint: 'VXBINDDATATYPE'}), types);
      fields.push(field('Read only', h('input', {type: 'checkbox', checked: binding.readOnly,
        onchange: e => this.edit('readOnly', 'VXBINDRO', e.target.checked ? true : null)}),
        {key: 'readOnly', hint: 'VXBINDRO: the page does not write the posted value back'}));
    }
    return h('fieldset', h('legend', 'Binding'), fields);
  }

  eventFields(c) {
    if (!c.events.length) return null;
    return h('fieldset', h('legend', 'Server events'), c.events.map(event => {
      const where = event.jsp && event.js ? null : event.jsp ? 'JSP only' : 'server JavaScript only';
      return field(event.attribute, textArea(event.script, e => this.edit('event-' + event.attribute, event.attribute, e.target.value)),
        {key: 'event-' + event.attribute, hint: where, wide: true});
    }));
  }

  linkFields(c) {
    const rows = c.linkArguments.arguments.map(a => ({...a}));
    const send = () => this.commit('links', {linkArguments: rows});
    const table = h('table.link-args',
      h('thead', h('tr', h('th', 'Name'), h('th', 'Value from'), h('th', 'Value'), h('th'))),
      h('tbody', rows.map((row, i) => h('tr',
        h('td', textInput(row.name, e => { row.name = e.target.value; send(); }, {'data-key': `link-${i}-name`, 'aria-label': 'Argument name'})),
        h('td', select(row.binding, kLinkBindings, e => { row.binding = e.target.value; send(); }, {'aria-label': 'Value from'})),
        h('td', textInput(row.value, e => { row.value = e.target.value; send(); }, {'data-key': `link-${i}-value`, 'aria-label': 'Argument value'})),
        h('td', h('button.icon', {type: 'button', title: 'Remove this argument',
                                  onclick: () => { rows.splice(i, 1); send(); }}, '\u00d7'))))));
    return h('fieldset', {dataset: {field: 'links'}}, h('legend', 'Link arguments'),
      c.linkArguments.error ? remark({severity: 'warning', message: c.linkArguments.error}) : null,
      table,
      h('span.remarks'),
      h('button.button.small', {type: 'button', onclick: () => {
        rows.push({name: 'arg' + rows.length, binding: 'Constant', value: ''});
        send();
      }}, 'Add argument'),
      h('p.field-hint', 'VXLINKARGS, written by a link argument collection'));
  }
}

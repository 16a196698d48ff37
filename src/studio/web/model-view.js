// The object model editor: the page's parameters, variables and component
// objects in forms that follow the control's rules (the studio adds the
// objects to a server page control and answers what it refuses, beside the
// field), and the page's server events, which live on its BODY tag.
import {fill, h} from './dom.js';
import {field, keepingFocus, remark, select, textArea, textInput} from './fields.js';

const kLifetimes = [['page', 'page'], ['session', 'session']];
const kAccess = [['NONE', 'none'], ['Read Only', 'read only'], ['Read/ Write', 'read/write']];
const kTypes = ['String', 'boolean', 'char', 'byte', 'short', 'int', 'long', 'float', 'double'];
const kComponentBindings = [['Constant', 'Constant'], ['Page Parameter', 'Page Parameter'],
                            ['Page Variable', 'Page Variable'], ['Session Variable', 'Session Variable']];
const kSections = {
  parameters: {title: 'Page parameters', one: 'parameter', prefix: 'pageParam'},
  variables: {title: 'Page variables', one: 'variable', prefix: 'pageVar'},
  components: {title: 'Component objects', one: 'component object', prefix: 'tarnComponent'},
};

function blank(section, name) {
  if (section === 'parameters') return {name, value: ''};
  if (section === 'variables') {
    return {name, value: '', lifeTime: 'page', sessionName: '', clientAccess: 'NONE', type: 'String'};
  }
  return {name, componentName: '', serverName: '', interfaceName: '', lifeTime: 'page', sessionName: '',
          userBinding: 'Constant', userName: '', passwordBinding: 'Constant', password: ''};
}

export class ModelView {
  constructor(root, page) {
    this.root = root;
    this.page = page;
    this.form = null;    // the form as the author has it (may hold what the control refused)
    this.issues = [];    // the control's remarks on the last form sent
    this.pending = false;
    this.refused = false;  // the last form sent was refused: the author's form stays as it is
  }

  // Forgets the author's form and remarks (the files were read again).
  reset() {
    this.refused = false;
    this.issues = [];
    this.drawn = null;
  }

  update(state) {
    this.state = state;
    if (this.pending) return;  // send() draws once the answer is in
    if (!this.refused) this.form = structuredClone(state.model.form);
    this.refresh();
  }

  // Draws the editor when it is in sight and shows something new: the form,
  // the control's remarks, the findings or the page events.
  refresh() {
    if (!this.state || this.root.hidden) return;
    const shown = this.signature();
    if (shown === this.drawn) return;
    this.drawn = shown;
    keepingFocus(this.root, () => this.draw());
  }

  signature() {
    return JSON.stringify([this.form, this.issues, this.state.findings, this.state.events,
                           this.state.model.editable, this.state.hasBody]);
  }

  reveal(section, index) {
    const row = this.root.querySelector(`[data-record="${section}-${index}"]`);
    if (!row) return;
    row.scrollIntoView({block: 'center'});
    row.classList.add('flash');
    setTimeout(() => row.classList.remove('flash'), 1200);
  }

  // Sends the whole form; the control's answer decides what the model is.
  async send() {
    this.pending = true;
    const answer = await this.page.change('page/model', {model: this.form});
    this.pending = false;
    if (answer.error) {
      this.issues = [{section: '', index: 0, field: '', severity: 'error', message: answer.error.message}];
    } else {
      this.issues = answer.issues;
      this.refused = !answer.accepted;
      if (answer.accepted) this.form = structuredClone(answer.state.model.form);
    }
    this.refresh();
  }

  remarksFor(section, index, fieldName) {
    const own = this.issues.filter(i => i.section === section && i.index === index && i.field === fieldName);
    if (fieldName === 'name') {
      for (const f of this.state.findings) {
        if (f.record && f.record.section === section && f.record.index === index &&
            (f.code === 'invalid-identifier' || f.code === 'duplicate-model-name')) own.push(f);
      }
    }
    return own;
  }

  recordRemarks(section, index) {
    const own = this.issues.filter(i => i.section === section && i.index === index && !i.field);
    for (const f of this.state.findings) {
      if (f.record && f.record.section === section && f.record.index === index &&
          f.code !== 'invalid-identifier' && f.code !== 'duplicate-model-name') own.push(f);
    }
    return own;
  }

  input(section, index, name, label, make, options = {}) {
    const object = this.form[section][index];
    const onchange = e => {
      object[name] = e.target.value;
      // The field shows the value already: drawn again only if the answer says otherwise.
      if (this.drawn) this.drawn = this.signature();
      this.send();
    };
    return field(label, make(object[name], onchange),
      {key: `${section}-${index}-${name}`, remarks: this.remarksFor(section, index, name), ...options});
  }

  uniqueName(prefix) {
    const used = new Set(Object.values(this.form).flat().map(o => o.name));
    for (let n = 0; ; n++) if (!used.has(`${prefix}_${n}`)) return `${prefix}_${n}`;
  }

  add(section) {
    this.form[section].push(blank(section, this.uniqueName(kSections[section].prefix)));
    this.send().then(() => {
      const name = this.root.querySelector(`[data-key="${section}-${this.form[section].length - 1}-name"]`);
      if (name) { name.focus(); name.select(); }
    });
  }

  remove(section, index) {
    this.form[section].splice(index, 1);
    this.send();
  }

  draw() {
    const {model} = this.state;
    const editable = model.editable;
    const general = this.issues.filter(i => !i.section);
    fill(this.root, h('div.model' + (editable ? '' : '.readonly'),
      editable ? null : h('div.banner.readonly', {role: 'note'}, h('strong', 'Shown, not editable: '), model.readOnlyBecause),
      general.map(remark),
      this.sectionBox('parameters', editable, (o, i) => h('div.record-fields.columns.parameters',
        this.input('parameters', i, 'name', 'Name', textInput),
        this.input('parameters', i, 'value', 'Default value', textInput)), ['Name', 'Default value']),
      this.sectionBox('variables', editable, (o, i) => h('div.record-fields.columns.variables',
        this.input('variables', i, 'name', 'Name', textInput),
        this.input('variables', i, 'type', 'Type', (v, c) => textInput(v, c, {list: 'vx-java-types'})),
        this.input('variables', i, 'value', 'Initial value', textInput),
        this.input('variables', i, 'lifeTime', 'Lifetime', (v, c) => select(v, kLifetimes, c)),
        this.input('variables', i, 'sessionName', 'Session name', (v, c) =>
          textInput(v, c, {placeholder: o.lifeTime === 'session' ? 'the variable\'s name' : 'session only'})),
        this.input('variables', i, 'clientAccess', 'Client access', (v, c) => select(v, kAccess, c))),
        ['Name', 'Type', 'Initial value', 'Lifetime', 'Session name', 'Client access']),
      this.sectionBox('components', editable, (o, i) => h('div.record-fields',
        this.input('components', i, 'name', 'Name', textInput),
        this.input('components', i, 'componentName', 'Component', (v, c) => textInput(v, c, {placeholder: 'Bank/Account'})),
        this.input('components', i, 'serverName', 'Server', textInput),
        this.input('components', i, 'interfaceName', 'Interface', (v, c) => textInput(v, c, {placeholder: 'Bank::IAccount'})),
        this.input('components', i, 'lifeTime', 'Lifetime', (v, c) => select(v, kLifetimes, c)),
        this.input('components', i, 'sessionName', 'Session name', textInput),
        this.input('components', i, 'userBinding', 'User from', (v, c) => select(v, kComponentBindings, c)),
        this.input('components', i, 'userName', 'User', textInput),
        this.input('components', i, 'passwordBinding', 'Password from', (v, c) => select(v, kComponentBindings, c)),
        // A constant password is a secret; a bound one names a parameter or variable.
        this.input('components', i, 'password', 'Password', (v, c) =>
          textInput(v, c, {type: o.passwordBinding === 'Constant' ? 'password' : 'text', autocomplete: 'off'})))),
      h('datalist#vx-java-types', kTypes.map(t => h('option', {value: t}))),
      this.eventsBox()));
    if (!editable) {
      for (const el of this.root.querySelectorAll('.record input, .record select, .section-head button')) el.disabled = true;
    }
  }

  // A section of records; with `columns`, one line a record under a row of
  // column titles (the fields' own labels then only name them to assistive
  // technology).
  sectionBox(section, editable, fields, columns) {
    const {title, one} = kSections[section];
    const objects = this.form[section];
    return h('section.model-section', {dataset: {section}},
      h('div.section-head', h('h2', title, ' ', h('span.count', String(objects.length))),
        h('button.button.small', {type: 'button', onclick: () => this.add(section)}, `Add ${one}`)),
      objects.length ? null : h('p.hint', `No ${one}s.`),
      columns && objects.length ? h('div.record-fields.columns.titles.' + section, columns.map(c => h('span', c))) : null,
      objects.map((o, i) => h('div.record' + (columns ? '.in-columns' : ''), {dataset: {record: `${section}-${i}`}},
        fields(o, i),
        h('div.record-remarks', this.recordRemarks(section, i).map(remark)),
        h('button.icon.remove', {type: 'button', title: `Remove ${one} ${o.name}`, 'aria-label': `Remove ${o.name}`,
                                 onclick: () => this.remove(section, i)}, '\u00d7'))));
  }

  eventsBox() {
    if (!this.state.hasBody) return h('section.model-section', h('h2', 'Page events'), h('p.hint', 'The page has no BODY tag.'));
    return h('section.model-section.events', {dataset: {section: 'events'}},
      h('div.section-head', h('h2', 'Page events'), h('span.field-hint', 'attributes of the BODY tag')),
      h('div.events-grid', this.state.events.map(event => field(event.name,
        textArea(event.script, e => this.page.change('page/events', {events: {[event.name]: e.target.value || null}})),
        {key: 'event-' + event.name, wide: true}))));
  }
}

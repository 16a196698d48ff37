// The code panel: the deployable page of each target as the studio
// generated it for the page as it stands (lines that changed with the last
// edit are marked), the page source with the check's findings under their
// lines, and the list of the findings. Only the rows in sight are in the
// document, so a page of thousands of lines shows as fast as a short one.
import {escapeHtml, fill, h} from './dom.js';

const kTabs = [['jsp', 'JSP'], ['js', 'Server JavaScript'], ['source', 'Page source'], ['findings', 'Findings']];
const kRowHeight = 18;   // px: every row of the code view, line or note, is one text line high
const kOverscan = 40;    // rows drawn beyond each edge of the view

// Lines of `lines` that `before` does not hold (as many times): what an edit
// changed, without a full diff.
function changedLines(before, lines) {
  if (before === null) return new Set();
  const counts = new Map();
  for (const line of before) counts.set(line, (counts.get(line) || 0) + 1);
  const changed = new Set();
  lines.forEach((line, i) => {
    const n = counts.get(line) || 0;
    if (n) counts.set(line, n - 1);
    else changed.add(i);
  });
  return changed;
}

function rowHtml(row) {
  if (row.note) {
    const f = row.note;
    const text = `${f.severity}: ${f.message} [${f.code}]`;
    return `<div class="row note ${f.severity}" title="${escapeHtml(text)}">${escapeHtml(text)}</div>`;
  }
  return `<div class="row line${row.mark ? ' ' + row.mark : ''}" data-line="${row.number}">` +
         `<span class="no">${row.number}</span>${escapeHtml(row.text)}</div>`;
}

export class CodePanel {
  constructor(root, page) {
    this.root = root;
    this.page = page;
    this.tab = 'jsp';
    this.lines = {jsp: null, js: null};  // the lines of each target's code now shown
    this.changed = {jsp: new Set(), js: new Set()};
    this.rows = [];
    this.drawn = null;  // [first, last) rows in the document
    this.buttons = {};
    this.counts = h('span.count');
    for (const [key, text] of kTabs) {
      this.buttons[key] = h('button.tab', {type: 'button', dataset: {tab: key}, onclick: () => this.show(key)},
                            text, key === 'findings' ? [' ', this.counts] : null);
    }
    this.status = h('div.code-status');
    this.rowsBox = h('div.code-rows');
    this.sizer = h('div.code-sizer', this.rowsBox);
    this.list = h('div');
    this.body = h('div.code-body', {tabindex: '0', onscroll: () => this.scheduleRows()}, this.sizer, this.list);
    fill(root, h('div.tabs', {role: 'tablist'}, Object.values(this.buttons)), this.status, this.body);
    new ResizeObserver(() => this.scheduleRows()).observe(this.body);
  }

  update(state) {
    this.state = state;
    for (const target of ['jsp', 'js']) {
      const lines = state.code[target].text.split(/\r?\n/);
      this.changed[target] = changedLines(this.lines[target], lines);
      this.lines[target] = lines;
    }
    const {errors, warnings} = state.counts;
    const count = String(errors + warnings);
    if (this.counts.textContent !== count) this.counts.textContent = count;
    const countClass = 'count' + (errors ? ' has-errors' : warnings ? ' has-warnings' : '');
    if (this.counts.className !== countClass) this.counts.className = countClass;
    this.draw();
  }

  show(tab, line) {
    this.tab = tab;
    this.draw(line);
  }

  showSource(line) {
    this.show('source', line);
  }

  draw(line) {
    for (const [key, button] of Object.entries(this.buttons)) button.classList.toggle('on', key === this.tab);
    const findings = this.tab === 'findings';
    if (this.sizer.hidden !== findings) this.sizer.hidden = findings;
    if (this.list.hidden !== !findings) this.list.hidden = !findings;
    if (findings) {
      this.drawFindings();
    } else if (this.tab === 'source') {
      this.drawSource(line);
    } else {
      this.drawCode(this.tab);
    }
  }

  // Shows `rows` in the view, scrolled so that row `focus` (if any) is in the middle.
  setRows(rows, focus) {
    this.rows = rows;
    const longest = rows.reduce((n, row) => Math.max(n, row.note ? 0 : row.text.length), 0);
    this.sizer.style.height = rows.length * kRowHeight + 'px';
    this.sizer.style.width = `calc(${longest}ch + 80px)`;
    this.drawn = null;
    if (focus !== undefined && focus >= 0) {
      this.body.scrollTop = Math.max(0, focus * kRowHeight - this.body.clientHeight / 2);
    }
    this.drawRows();
  }

  scheduleRows() {
    if (this.pendingRows) return;
    this.pendingRows = requestAnimationFrame(() => {
      this.pendingRows = 0;
      this.drawRows();
    });
  }

  drawRows() {
    if (this.sizer.hidden) return;
    const first = Math.max(0, Math.floor(this.body.scrollTop / kRowHeight) - kOverscan);
    const last = Math.min(this.rows.length,
                          Math.ceil((this.body.scrollTop + this.body.clientHeight) / kRowHeight) + kOverscan);
    if (this.drawn && this.drawn[0] === first && this.drawn[1] === last) return;
    this.drawn = [first, last];
    this.rowsBox.style.top = first * kRowHeight + 'px';
    this.rowsBox.innerHTML = this.rows.slice(first, last).map(rowHtml).join('');
  }

  // The line above the rows; drawn only when it says something new.
  setStatus(key, draw) {
    if (key === this.statusShown) return;
    this.statusShown = key;
    fill(this.status, draw());
  }

  drawCode(target) {
    const code = this.state.code[target];
    const name = this.state.path.replace(/\.[^./]*$/, '') + (target === 'jsp' ? '.jsp' : '.zhtml');
    const changed = this.changed[target];
    this.setStatus([target, code.problem, changed.size].join('|'), () => code.problem
      ? h('span.error-text', code.problem)
      : [h('span', `${name}, as vxsp build writes it`),
         changed.size ? h('span.changed-note', `${changed.size} lines changed`) : null]);
    const rows = this.lines[target].map((text, i) => ({number: i + 1, text, mark: changed.has(i) ? 'changed' : ''}));
    const first = rows.findIndex(row => row.mark);
    this.setRows(rows, first >= 0 ? first : undefined);
  }

  drawSource(line) {
    const byLine = new Map();
    for (const f of this.state.findings) {
      if (f.file !== 'page') continue;
      if (!byLine.has(f.line)) byLine.set(f.line, []);
      byLine.get(f.line).push(f);
    }
    this.setStatus(['source', this.state.changed.page].join('|'), () => h('span',
      `${this.state.path} (${this.state.encoding})` + (this.state.changed.page ? ', with the unsaved changes' : '')));
    const rows = [];
    let focus;
    this.state.source.split(/\r?\n/).forEach((text, i) => {
      const found = byLine.get(i + 1) || [];
      const mark = found.some(f => f.severity === 'error') ? 'error' : found.length ? 'warning' : '';
      if (line === i + 1 || (line === undefined && focus === undefined && mark)) focus = rows.length;
      rows.push({number: i + 1, text, mark: line === i + 1 ? mark + ' flash' : mark});
      for (const f of found) rows.push({note: f});
    });
    this.setRows(rows, focus);
  }

  drawFindings() {
    const findings = this.state.findings;
    const {errors, warnings} = this.state.counts;
    this.setStatus(['findings', errors, warnings].join('|'), () => h('span', findings.length
      ? `vxsp check: ${errors} errors, ${warnings} warnings, for both targets`
      : 'vxsp check finds nothing to report.'));
    fill(this.list, h('ul.findings', findings.map(f => h('li.' + f.severity,
      h('button.link', {type: 'button', onclick: () => this.open(f)},
        `${f.file === 'page' ? this.state.path : this.state.modelPath}:${f.line}:${f.column}`),
      h('span.severity', f.severity),
      h('span.message', f.message),
      h('span.code-name', `[${f.code}]`)))));
  }

  open(f) {
    if (f.file === 'page') {
      const control = this.state.controls.find(c => c.elements.includes(f.element));
      if (control) this.page.selectControl(control.id);
      this.showSource(f.line);
    } else if (f.record) {
      this.page.showModelRecord(f.record.section, f.record.index);
    }
  }
}

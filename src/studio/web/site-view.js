// The site list: every page of the site folder with its check status,
// filterable by name and by status. Statuses arrive as the studio checks the
// pages; the list shows at once and fills in.
import {get} from './api.js';
import {escapeHtml, fill, h} from './dom.js';
import {setCrumbs} from './main.js';

const kPollMs = 200;

function statusClass(status) {
  if (!status) return 'pending';
  if (status.failure) return 'failed';
  if (status.errors) return 'errors';
  if (status.warnings) return 'warnings';
  return 'clean';
}

function statusCells(page) {
  const s = page.status;
  if (!s) return '<td class="num pending">&hellip;</td><td class="num pending">&hellip;</td>';
  if (s.failure) return `<td class="failure" colspan="2">${escapeHtml(s.failure)}</td>`;
  return `<td class="num${s.errors ? ' has-errors' : ''}">${s.errors}</td>` +
         `<td class="num${s.warnings ? ' has-warnings' : ''}">${s.warnings}</td>`;
}

export class SiteView {
  constructor(root) {
    this.root = root;
    this.rows = new Map();  // path -> {page, tr}
    this.filter = {text: '', status: 'all'};
    this.timer = 0;
    this.left = false;
  }

  leave() {
    this.left = true;
    clearTimeout(this.timer);
  }

  async show() {
    setCrumbs({text: 'Site'});
    window.vxStudioTimings = window.vxStudioTimings || {};
    window.vxStudioTimings.siteRequested = performance.now();
    let site;
    try {
      site = await get('site');
    } catch (e) {
      fill(this.root, h('p.error-text', e.message));
      return;
    }
    if (this.left) return;
    this.build(site);
    requestAnimationFrame(() => setTimeout(() => { window.vxStudioTimings.siteShown = performance.now(); }, 0));
    this.poll(site.pending);
  }

  build(site) {
    this.searchBox = h('input.search', {
      type: 'search', placeholder: 'Filter pages by name', 'aria-label': 'Filter pages by name',
      oninput: () => { this.filter.text = this.searchBox.value.toLowerCase(); this.applyFilter(); },
    });
    this.statusButtons = h('div.segmented', {role: 'group', 'aria-label': 'Show pages by status'});
    this.tbody = h('tbody');
    this.summary = h('span.summary');
    fill(this.root, h('section.site',
      h('div.site-head',
        h('div', h('h1', 'Pages'), h('div.site-path', site.site)),
        h('div.site-tools', this.searchBox, this.statusButtons)),
      h('table.pages',
        h('thead', h('tr', h('th', 'Page'), h('th', 'Model'), h('th.num', 'Errors'), h('th.num', 'Warnings'))),
        this.tbody),
      h('p.site-foot', this.summary)));

    // One string for all rows: a site of thousands of pages shows at once.
    this.tbody.innerHTML = site.pages.map(page =>
      `<tr class="${statusClass(page.status)}" data-path="${escapeHtml(page.path)}">` +
      `<td class="path"><a href="#/page/${escapeHtml(encodeURIComponent(page.path))}">${escapeHtml(page.path)}</a>` +
      `${page.edited ? ' <span class="badge edited">unsaved</span>' : ''}</td>` +
      `<td class="model">${page.hasModel ? escapeHtml(page.modelPath.split('/').pop()) : '<span class="muted">none</span>'}</td>` +
      statusCells(page) + '</tr>').join('');
    const trs = this.tbody.children;
    site.pages.forEach((page, i) => this.rows.set(page.path, {page, tr: trs[i], lower: page.path.toLowerCase()}));
    this.updateCounts();
  }

  updateCounts() {
    const counts = {all: 0, errors: 0, warnings: 0, clean: 0, pending: 0};
    for (const {page} of this.rows.values()) {
      counts.all++;
      const c = statusClass(page.status);
      if (c === 'failed') counts.errors++;
      else counts[c]++;
    }
    const choices = [['all', 'All'], ['errors', 'Errors'], ['warnings', 'Warnings'], ['clean', 'Clean']];
    if (counts.pending) choices.push(['pending', 'Checking']);
    fill(this.statusButtons, choices.map(([key, text]) => h('button', {
      type: 'button', class: this.filter.status === key ? 'on' : null, 'data-status': key,
      onclick: () => { this.filter.status = key; this.updateCounts(); this.applyFilter(); },
    }, `${text} `, h('span.count', String(counts[key])))));
    this.summary.textContent = `${counts.all} page${counts.all === 1 ? '' : 's'}` +
      (counts.pending ? ` \u00b7 checking ${counts.pending}\u2026` : ' \u00b7 all checked');
  }

  applyFilter() {
    const {text, status} = this.filter;
    for (const {page, tr, lower} of this.rows.values()) {
      const c = statusClass(page.status);
      const byStatus = status === 'all' || c === status || (status === 'errors' && c === 'failed');
      tr.hidden = !(byStatus && (!text || lower.includes(text)));
    }
  }

  poll(pending) {
    if (!pending || this.left) return;
    this.timer = setTimeout(async () => {
      let site;
      try {
        site = await get('site');
      } catch (e) {
        return;
      }
      if (this.left) return;
      for (const page of site.pages) {
        const row = this.rows.get(page.path);
        if (!row || JSON.stringify(row.page.status) === JSON.stringify(page.status)) continue;
        row.page = page;
        row.tr.className = statusClass(page.status);
        while (row.tr.cells.length > 2) row.tr.deleteCell(2);
        row.tr.insertAdjacentHTML('beforeend', statusCells(page));
      }
      this.updateCounts();
      this.applyFilter();
      if (!site.pending) window.vxStudioTimings.siteChecked = performance.now();
      this.poll(site.pending);
    }, kPollMs);
  }
}

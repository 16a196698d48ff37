// A page of the site: its design view or its object model on the left, its
// generated code on the right, and what saves or reloads it. Every change is
// sent to the studio, which answers the page's new state (controls, model,
// findings, code); the views show it at once.
import {ApiError, get, post} from './api.js';
import {fill, h, toast} from './dom.js';
import {setCrumbs} from './main.js';
import {DesignView} from './design-view.js';
import {ModelView} from './model-view.js';
import {CodePanel} from './code-view.js';

export class PageView {
  constructor(root, path, tab) {
    this.root = root;
    this.path = path;
    this.tab = tab === 'model' ? 'model' : 'design';
    this.state = null;
    this.busy = Promise.resolve();
    window.vxStudioTimings = window.vxStudioTimings || {};
  }

  leave() {
    if (this.design) this.design.leave();
  }

  hasUnsavedChanges() {
    return !!this.state && (this.state.changed.page || this.state.changed.model);
  }

  async show() {
    setCrumbs({text: 'Site', href: '#/'}, {text: this.path});
    let state;
    try {
      state = await get('page', {path: this.path});
    } catch (e) {
      fill(this.root, h('section.page-error', h('h1', 'This page cannot be opened'), h('p.error-text', e.message),
                        h('p', h('a', {href: '#/'}, 'Back to the site'))));
      return;
    }
    this.build();
    this.apply(state);
  }

  build() {
    this.tabs = {
      design: h('button.tab', {type: 'button', onclick: () => this.showTab('design')}, 'Design'),
      model: h('button.tab', {type: 'button', onclick: () => this.showTab('model')}, 'Object model'),
    };
    this.designPane = h('div.pane.design-pane');
    this.modelPane = h('div.pane.model-pane');
    this.codeBox = h('section.code-side');
    fill(this.root, h('div.page-layout',
      h('section.work-side', h('div.tabs', {role: 'tablist'}, this.tabs.design, this.tabs.model),
        this.designPane, this.modelPane),
      this.codeBox));
    this.design = new DesignView(this.designPane, this);
    this.model = new ModelView(this.modelPane, this);
    this.code = new CodePanel(this.codeBox, this);

    this.unsaved = h('span.unsaved', {hidden: true}, 'unsaved changes');
    this.runLink = h('a.button.run', {target: '_blank', rel: 'noopener noreferrer', hidden: true,
                                      title: 'The running page, as vxsp run serves it (the saved files)'},
                     'Open running page');
    this.reloadButton = h('button.button', {type: 'button', onclick: () => this.reload()}, 'Reload');
    this.saveButton = h('button.button.primary', {type: 'button', onclick: () => this.save()}, 'Save');
    fill(document.getElementById('actions'), this.unsaved, this.runLink, this.reloadButton, this.saveButton);
    this.showTab(this.tab);
  }

  showTab(tab) {
    this.tab = tab;
    for (const [name, button] of Object.entries(this.tabs)) {
      button.classList.toggle('on', name === tab);
      button.setAttribute('aria-selected', String(name === tab));
    }
    this.designPane.hidden = tab !== 'design';
    this.modelPane.hidden = tab !== 'model';
    (tab === 'design' ? this.design : this.model).refresh();
    const wanted = '#/page/' + encodeURIComponent(this.path) + (tab === 'model' ? '?tab=model' : '');
    if (location.hash !== wanted) history.replaceState(null, '', wanted);
  }

  apply(state) {
    this.state = state;
    const changed = state.changed.page || state.changed.model;
    if (this.unsaved.hidden === changed) this.unsaved.hidden = !changed;
    if (this.saveButton.disabled === changed) this.saveButton.disabled = !changed;
    if (this.runLink.hidden === !!state.runUrl) this.runLink.hidden = !state.runUrl;
    if (state.runUrl && this.runLink.getAttribute('href') !== state.runUrl) this.runLink.href = state.runUrl;
    this.showBanners();
    this.design.update(state);
    this.model.update(state);
    this.code.update(state);
  }

  showBanners(conflict) {
    const banners = document.getElementById('banners');
    const files = conflict ? conflict.files : this.state.changedOnDisk;
    const dirty = this.state.changed.page || this.state.changed.model;
    const shown = files && files.length && (dirty || conflict) ? JSON.stringify(files) : '';
    if (shown === this.bannerShown) return;
    this.bannerShown = shown;
    if (!shown) {
      fill(banners);
      return;
    }
    fill(banners, h('div.banner.conflict', {role: 'alert'},
      h('strong', files.map(f => `'${f}'`).join(' and ') + ' changed on disk since the studio read it. '),
      'Saving would overwrite those changes, so the studio will not save. ',
      'Reload to take the files as they are now (your unsaved changes here are then dropped).',
      h('button.button', {type: 'button', onclick: () => this.reload()}, 'Reload from disk')));
  }

  // Sends one change; the answer's state is shown. Changes go one after the
  // other, in the order they were made.
  change(what, body) {
    const started = performance.now();
    this.busy = this.busy.then(async () => {
      try {
        const answer = await post(what, {path: this.path, ...body});
        const received = performance.now();
        const state = answer.state || answer;
        this.apply(state);
        const applied = performance.now();
        // Shown once the browser has painted the new state.
        requestAnimationFrame(() => setTimeout(() => {
          window.vxStudioTimings.lastChange = {what, started, received, applied, shown: performance.now()};
        }, 0));
        return answer;
      } catch (e) {
        if (!(e instanceof ApiError)) throw e;
        window.vxStudioTimings.lastChange = {what, started, shown: performance.now(), error: e.message};
        return {error: e};
      }
    });
    return this.busy;
  }

  async save() {
    await this.busy;
    const saved = [this.state.changed.model ? this.state.modelPath : null, this.state.changed.page ? this.path : null]
      .filter(Boolean);
    try {
      const answer = await post('page/save', {path: this.path});
      this.apply(answer.state);
      toast('Saved ' + saved.join(' and '), 'ok');
    } catch (e) {
      if (e.status === 409) {
        this.showBanners(e.body);
        toast('Not saved: ' + e.message, 'error');
      } else {
        toast('Not saved: ' + e.message, 'error');
      }
    }
  }

  async reload() {
    if (this.hasUnsavedChanges() && !confirm('Drop the unsaved changes and read the files again?')) return;
    try {
      const state = await post('page/reload', {path: this.path});
      this.model.reset();
      this.apply(state);
      toast('Read ' + this.path + ' again', 'ok');
    } catch (e) {
      toast(e.message, 'error');
    }
  }

  // Shows a line of the page source in the code panel.
  showSourceLine(line) {
    this.code.showSource(line);
  }

  selectControl(id) {
    this.showTab('design');
    this.design.select(id);
  }

  showModelRecord(section, index) {
    this.showTab('model');
    this.model.reveal(section, index);
  }
}

// Quorvana web app. Runs in any browser; the desktop client additionally drives it through
// window.zqClientHandlers and window.clientEvents, and offers DurIdevuradaDar10 and ZqScreenshotD.
(function () {
  'use strict';

  // The load beacon goes first so that an error further down cannot suppress it.
  window.addEventListener('load', function () {
    var payload = JSON.stringify({ url: location.href, t: performance.now() });
    var sent = false;
    try {
      sent = !!(navigator.sendBeacon && navigator.sendBeacon('/__beacon/load', payload));
    } catch (e) {
      sent = false;
    }
    if (!sent) {
      fetch('/__beacon/load', { method: 'POST', body: payload, keepalive: true, credentials: 'same-origin' })
        .catch(function () {});
    }
  });

  var config = window.quorvanaConfig || {};

  var state = {
    user: config.user || null,
    projects: [],
    loaded: false,
    selectedId: null,
    pendingProjectId: null,
    pendingMessage: null,
    tasks: {},          // project id -> array of tasks
    localEvents: [],
    messages: [],
    messagesLoaded: false,
    selectedMessageId: null,
    files: {},          // project id -> array of files
    filter: 'open',
    view: 'loading',
    activity: []
  };

  // ---------------------------------------------------------------- helpers

  function $(id) { return document.getElementById(id); }

  function el(tag, attrs) {
    var node = document.createElement(tag);
    if (attrs) {
      Object.keys(attrs).forEach(function (key) {
        var value = attrs[key];
        if (value === undefined || value === null || value === false) return;
        if (key === 'text') node.textContent = value;
        else if (key === 'className') node.className = value;
        else if (key.indexOf('on') === 0) node.addEventListener(key.slice(2), value);
        else if (key === 'dataset') Object.keys(value).forEach(function (k) { node.dataset[k] = value[k]; });
        else node.setAttribute(key, value === true ? '' : value);
      });
    }
    for (var i = 2; i < arguments.length; i++) {
      var child = arguments[i];
      if (child === null || child === undefined || child === false) continue;
      node.appendChild(typeof child === 'string' ? document.createTextNode(child) : child);
    }
    return node;
  }

  function clear(node) {
    while (node.firstChild) node.removeChild(node.firstChild);
    return node;
  }

  function initials(name) {
    var words = String(name || '?').trim().split(/\s+/);
    if (/^[\u2e80-\u9fff]/.test(words[0])) return words[0].charAt(0);
    return words.slice(0, 2).map(function (w) { return w.charAt(0); }).join('').toUpperCase();
  }

  function isoDate(d) {
    var m = d.getMonth() + 1, day = d.getDate();
    return d.getFullYear() + '-' + (m < 10 ? '0' : '') + m + '-' + (day < 10 ? '0' : '') + day;
  }

  function friendlyDate(iso) {
    if (!iso) return '';
    var today = isoDate(new Date());
    var tomorrow = isoDate(new Date(Date.now() + 86400000));
    if (iso === today) return 'Today';
    if (iso === tomorrow) return 'Tomorrow';
    var d = new Date(iso + 'T00:00:00');
    return d.toLocaleDateString(undefined, { month: 'short', day: 'numeric' });
  }

  function relativeTime(iso) {
    var minutes = Math.round((Date.now() - new Date(iso).getTime()) / 60000);
    if (!isFinite(minutes)) return '';
    if (minutes < 1) return 'now';
    if (minutes < 60) return minutes + ' min';
    if (minutes < 1440) return Math.round(minutes / 60) + ' h';
    return Math.round(minutes / 1440) + ' d';
  }

  function toast(text) {
    var node = el('div', { className: 'toast', text: text });
    $('toasts').appendChild(node);
    setTimeout(function () { node.remove(); }, 3500);
  }

  function addActivity(text) {
    state.activity.unshift({ text: text, time: new Date() });
    state.activity = state.activity.slice(0, 20);
    if (state.view === 'me') renderMe();
  }

  function projectById(id) {
    for (var i = 0; i < state.projects.length; i++) {
      if (state.projects[i]._id === id) return state.projects[i];
    }
    return null;
  }

  function projectLogo(project, large) {
    var node = el('span', { className: 'project-logo' + (large ? ' large' : '') });
    if (project && project.logo) {
      node.appendChild(el('img', { src: project.logo, alt: '' }));
    } else {
      node.textContent = initials(project ? project.name : '?');
      node.style.background = '#94a3b8';
    }
    return node;
  }

  // ---------------------------------------------------------------- recording

  // Calls are posted one after the other so the server sees them in call order.
  var recordChain = Promise.resolve();

  function record(fn, args) {
    var body;
    try {
      body = JSON.stringify({ fn: fn, args: args });
    } catch (e) {
      body = JSON.stringify({ fn: fn, args: args.map(function (a) { return String(a); }) });
    }
    recordChain = recordChain.then(function () {
      return fetch('/__record/call', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: body,
        keepalive: true,
        credentials: 'same-origin'
      });
    }).catch(function () {});
  }

  function exposed(name, effect) {
    return function () {
      var args = Array.prototype.slice.call(arguments);
      record(name, args);
      try {
        effect.apply(null, args);
      } catch (e) {
        console.error('Quorvana: ' + name + ' failed', e);
      }
    };
  }

  // ---------------------------------------------------------------- client events

  // Later features subscribe by exact name, by prefix ("fileDownloaded:") or with '*'.
  var listeners = [];

  function eventMatches(pattern, name) {
    if (typeof pattern === 'function') return !!pattern(name);
    if (pattern instanceof RegExp) return pattern.test(name);
    pattern = String(pattern);
    if (pattern === '*') return true;
    if (pattern.slice(-1) === '*') return name.indexOf(pattern.slice(0, -1)) === 0;
    if (pattern.slice(-1) === ':') return name.indexOf(pattern) === 0;
    return name === pattern;
  }

  function dispatchClientEvent(name, extra) {
    var handled = false;
    listeners.slice().forEach(function (l) {
      if (!eventMatches(l.pattern, name)) return;
      handled = true;
      try {
        l.fn.apply(null, [name].concat(extra));
      } catch (e) {
        console.error('Quorvana: listener for ' + name + ' failed', e);
      }
    });
    if (!handled) {
      addActivity('Client event: ' + name);
      toast('Client event: ' + name);
    }
  }

  window.clientEvents = {
    trigger: function (name) {
      var args = Array.prototype.slice.call(arguments);
      record('clientEvents.trigger', args);
      dispatchClientEvent(String(name), args.slice(1));
    },
    on: function (pattern, fn) {
      var entry = { pattern: pattern, fn: fn };
      listeners.push(entry);
      return function () { window.clientEvents.off(pattern, fn); };
    },
    off: function (pattern, fn) {
      listeners = listeners.filter(function (l) { return !(l.pattern === pattern && l.fn === fn); });
    }
  };

  window.clientEvents.on('fileDownloaded:', function (name) {
    var key = name.slice('fileDownloaded:'.length);
    var known = fileByKey(key);
    var file = known ? known.name : key || 'a file';
    // The event says the file's state changed, not how: ask the client again.
    checkClient();
    renderFiles();
    var onDisk = !(known && clientReady) || fileOnDisk(key);
    addActivity((onDisk ? 'Downloaded ' : 'Removed from this computer: ') + file);
    toast(onDisk ? 'Download finished: ' + file : 'No longer on this computer: ' + file);
  });

  // ---------------------------------------------------------------- desktop client

  // The client's prelude defines DurIdevuradaDar10 as a placeholder with only a no-op
  // showNotification until its web channel connects; in a plain browser nothing is defined. So
  // every call checks for the method first and no failure may escape.
  function clientObject() {
    try {
      var o = window.DurIdevuradaDar10;
      return o !== null && (typeof o === 'object' || typeof o === 'function') ? o : null;
    } catch (e) {
      return null;
    }
  }

  function clientHas(method) {
    var o = clientObject();
    try {
      return !!o && typeof o[method] === 'function';
    } catch (e) {
      return false;
    }
  }

  function callClient(method, args) {
    if (!clientHas(method)) return { ok: false };
    var o = clientObject();
    try {
      return { ok: true, value: o[method].apply(o, args) };
    } catch (e) {
      console.error('Quorvana: client ' + method + ' failed', e);
      return { ok: false };
    }
  }

  function screenshotObject() {
    try {
      var o = window.ZqScreenshotD;
      return o === undefined || o === null ? null : o;
    } catch (e) {
      return null;
    }
  }

  function showNotification(text) {
    if (clientObject()) {
      callClient('showNotification', [text]);
      return;
    }
    // A plain browser has no desktop notifications: show it in the page.
    var shown = String(text);
    try {
      var n = JSON.parse(text);
      if (n && typeof n.title === 'string') shown = n.title + (n.content ? ' — ' + n.content : '');
    } catch (e) { /* not JSON: show as is */ }
    toast(shown);
  }

  function iconFor(m) {
    if (m && m.avatar) return m.avatar;
    var project = m ? projectById(m.projectId) : null;
    return project && project.logo ? project.logo : location.origin + '/static/favicon.svg';
  }

  function notifyIncoming(m) {
    showNotification(JSON.stringify({ icon: iconFor(m), title: m.from, content: m.subject || '' }));
  }

  function sendTestNotification() {
    var m = state.messages.filter(function (x) { return x.unread && x.from; })[0] ||
      state.messages.filter(function (x) { return x.from && String(x._id).indexOf('local-') !== 0; })[0] ||
      { from: 'Mia Chen', subject: 'Navigation ready for review', projectId: state.selectedId };
    var title = m.from + ': ' + (m.subject || m.text || '');
    showNotification(JSON.stringify({ icon: iconFor(m), title: title, content: '' }));
  }

  window.quorvanaTest = {
    notify: function (text) {
      record('quorvanaTest.notify', [text]);
      callClient('showNotification', [text]);
    }
  };

  // The client only hears the unread total when it changes; one computed while the channel was
  // still down is delivered once the native object turns up.
  var sentUnread = null;

  function unreadTotal() {
    return state.messages.filter(function (m) { return m.unread; }).length;
  }

  function updateUnreadTotal() {
    var total = unreadTotal();
    var node = $('unread-total');
    node.dataset.count = String(total);
    node.textContent = !state.messagesLoaded ? '' : total === 0 ? 'All caught up' : total + ' unread';
    if (!state.messagesLoaded || total === sentUnread) return;
    if (callClient('messageCount', [String(total)]).ok) sentUnread = total;
  }

  // The channel connects some time after the page loads and announces nothing, so poll for it.
  var clientReady = false;

  function checkClient() {
    var shot = screenshotObject();
    $('screenshot-button').hidden = !shot;
    if (!clientReady && clientHas('fileIsExist')) {
      clientReady = true;
      renderFiles();
    }
    updateUnreadTotal();
    return clientReady && !!shot;
  }

  function watchClient() {
    var deadline = Date.now() + 10000;
    (function tick() {
      if (checkClient() || Date.now() >= deadline) return;
      setTimeout(tick, 100);
    })();
  }

  function takeScreenshot() {
    var shot = screenshotObject();
    try {
      if (shot && typeof shot.startScreenShot === 'function') shot.startScreenShot();
    } catch (e) {
      console.error('Quorvana: screenshot failed', e);
    }
  }

  // ---------------------------------------------------------------- views

  var views = ['loading', 'project', 'projects', 'me', 'calendar', 'inbox', 'signed-out', 'error'];

  function showView(name) {
    state.view = name;
    document.body.dataset.view = name;
    views.forEach(function (v) { $('view-' + v).hidden = v !== name; });
    var navFor = { projects: 'nav-projects', project: 'nav-projects', me: 'nav-me', calendar: 'nav-calendar', inbox: 'nav-inbox' };
    ['nav-projects', 'nav-me', 'nav-calendar', 'nav-inbox'].forEach(function (id) {
      $(id).classList.toggle('active', navFor[name] === id);
    });
    $('main').scrollTop = 0;
  }

  function renderHeader() {
    var signedIn = !!state.user;
    $('user-box').hidden = !signedIn;
    $('header-signin-link').hidden = signedIn || state.view === 'loading';
    $('header-signin-link').href = config.signInUrl || '#';
    if (signedIn) {
      $('user-name').textContent = state.user;
      $('user-avatar').textContent = initials(state.user);
    }
    var unread = unreadTotal();
    $('inbox-badge').hidden = unread === 0;
    $('inbox-badge').textContent = String(unread);
    updateUnreadTotal();
  }

  function renderSidebar() {
    var query = $('project-search').value.trim().toLowerCase();
    var visible = state.projects.filter(function (p) {
      return !query || p.name.toLowerCase().indexOf(query) >= 0 || (p.pinyin || '').indexOf(query.replace(/\s+/g, '')) >= 0;
    });
    function item(p) {
      return el('li', {
        className: 'project-item' + (p._id === state.selectedId && state.view === 'project' ? ' selected' : ''),
        dataset: { projectId: p._id },
        title: p.name,
        onclick: function () { selectProject(p._id); }
      },
      projectLogo(p),
      el('span', { className: 'name', text: p.name }),
      p.unreadCount > 0 ? el('span', { className: 'badge', text: String(p.unreadCount) }) : null);
    }
    var starred = visible.filter(function (p) { return p.isStar; });
    clear($('starred-projects'));
    starred.forEach(function (p) { $('starred-projects').appendChild(item(p)); });
    $('starred-section').hidden = starred.length === 0;
    clear($('project-list'));
    visible.forEach(function (p) { $('project-list').appendChild(item(p)); });
  }

  function renderProject() {
    var project = projectById(state.selectedId);
    if (!project) return;
    var logo = projectLogo(project, true);
    logo.id = 'project-logo';
    $('project-logo').replaceWith(logo);
    $('project-title').textContent = project.name;
    var tasks = state.tasks[project._id];
    var open = tasks ? tasks.filter(function (t) { return !t.done; }).length : 0;
    $('project-summary').textContent = tasks
      ? open + ' open of ' + tasks.length + ' tasks' + (project.isStar ? ' · Starred' : '')
      : 'Loading tasks…';
    document.querySelectorAll('.task-filters .chip').forEach(function (chip) {
      chip.classList.toggle('active', chip.dataset.filter === state.filter);
    });
    var list = clear($('task-list'));
    (tasks || []).filter(function (t) {
      return state.filter === 'all' || (state.filter === 'done') === !!t.done;
    }).forEach(function (t) { list.appendChild(taskItem(t, false)); });
    renderFiles();
  }

  function fileByKey(key) {
    var found = null;
    Object.keys(state.files).forEach(function (id) {
      state.files[id].forEach(function (f) { if (f.filekey === key) found = f; });
    });
    return found;
  }

  function fileOnDisk(key) {
    var answer = callClient('fileIsExist', [key]);
    return answer.ok && answer.value === 1;
  }

  function fileSize(bytes) {
    if (bytes >= 1048576) return (bytes / 1048576).toFixed(1) + ' MB';
    return Math.max(1, Math.round(bytes / 1024)) + ' KB';
  }

  // Only unreserved characters stay, so a quote in a name never ends up raw in a URL.
  function encodeName(name) {
    return encodeURIComponent(name).replace(/[!'()*]/g, function (c) {
      return '%' + c.charCodeAt(0).toString(16).toUpperCase();
    });
  }

  function fileItem(f) {
    var onDisk = clientReady && fileOnDisk(f.filekey);
    var ext = (/\.([a-z0-9]+)$/i.exec(f.name) || ['', 'file'])[1].toLowerCase();
    var url = f.url || '/files/' + encodeName(f.name) + '?filekey=' + encodeURIComponent(f.filekey);
    return el('li', { className: 'file', id: 'file-' + f.filekey, dataset: { filekey: f.filekey, onDisk: onDisk ? '1' : '0' } },
      el('span', { className: 'file-type ' + ext, text: ext.toUpperCase().slice(0, 4) }),
      el('div', { className: 'file-main' },
        // A plain same-tab link: the server's attachment header makes it a download in the client.
        el('a', { className: 'file-name', href: url, title: f.name, text: f.name }),
        el('span', { className: 'file-size', text: fileSize(f.size) })),
      el('span', { className: 'file-state', text: onDisk ? 'On this computer' : 'Not downloaded' }),
      onDisk ? el('button', { type: 'button', className: 'small', id: 'open-' + f.filekey, text: 'Open',
        onclick: function () { callClient('openFile', [f.filekey]); } }) : null);
  }

  // data-files-ready on <body> tells the tests the rows reflect the client's answers.
  function renderFiles() {
    delete document.body.dataset.filesReady;
    var list = clear($('file-list'));
    var files = state.selectedId ? state.files[state.selectedId] : null;
    if (!files) {
      if (state.selectedId) list.appendChild(el('li', { className: 'placeholder', text: 'Loading files…' }));
      return;
    }
    files.forEach(function (f) { list.appendChild(fileItem(f)); });
    if (!files.length) list.appendChild(el('li', { className: 'placeholder', text: 'No files yet.' }));
    if (clientReady) document.body.dataset.filesReady = '1';
  }

  function taskItem(task, showProject) {
    var overdue = !task.done && task.due && task.due < isoDate(new Date());
    var project = showProject ? projectById(task.projectId) : null;
    var box = el('input', { type: 'checkbox', 'aria-label': 'Done' });
    box.checked = !!task.done;
    box.addEventListener('change', function () {
      task.done = box.checked;
      addActivity((task.done ? 'Completed “' : 'Reopened “') + task.title + '”');
      renderCurrent();
    });
    return el('li', { className: 'task' + (task.done ? ' done' : '') + (task.fresh ? ' fresh' : ''), dataset: { taskId: task._id } },
      box,
      el('span', { className: 'title', text: task.title }),
      project ? el('span', { className: 'meta', text: project.name }) : null,
      el('span', { className: 'meta', text: task.assignee || '' }),
      el('span', { className: 'meta due' + (overdue ? ' overdue' : ''), text: friendlyDate(task.due) }));
  }

  function renderProjectsGrid() {
    var grid = clear($('project-grid'));
    state.projects.forEach(function (p) {
      grid.appendChild(el('div', { className: 'card', dataset: { projectId: p._id }, onclick: function () { selectProject(p._id); } },
        el('div', { className: 'card-top' }, projectLogo(p, true), p.isStar ? el('span', { className: 'star', text: '★', title: 'Starred' }) : null),
        el('h2', { text: p.name }),
        el('span', { className: 'muted', text: p.unreadCount > 0 ? p.unreadCount + ' unread' : 'All caught up' })));
    });
  }

  function allTasks() {
    var result = [];
    Object.keys(state.tasks).forEach(function (id) { result = result.concat(state.tasks[id]); });
    return result;
  }

  function renderMe() {
    $('me-name').textContent = state.user || '';
    $('me-avatar').textContent = initials(state.user || '?');
    var list = clear($('me-tasks'));
    allTasks().filter(function (t) { return !t.done; })
      .sort(function (a, b) { return a.due < b.due ? -1 : a.due > b.due ? 1 : 0; })
      .slice(0, 12)
      .forEach(function (t) { list.appendChild(taskItem(t, true)); });
    var activity = clear($('activity-list'));
    state.activity.forEach(function (a) {
      activity.appendChild(el('li', { text: a.time.toLocaleTimeString() + ' — ' + a.text }));
    });
  }

  function renderCalendar() {
    var now = new Date();
    var first = new Date(now.getFullYear(), now.getMonth(), 1);
    $('calendar-title').textContent = first.toLocaleDateString(undefined, { month: 'long', year: 'numeric' });
    var grid = clear($('calendar-grid'));
    ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'].forEach(function (d) {
      grid.appendChild(el('div', { className: 'dow', text: d }));
    });
    var start = new Date(first);
    start.setDate(1 - ((first.getDay() + 6) % 7));
    var entries = {};
    allTasks().forEach(function (t) { (entries[t.due] = entries[t.due] || []).push({ text: t.title, kind: 'task' }); });
    state.localEvents.forEach(function (e) { (entries[e.date] = entries[e.date] || []).push({ text: (e.time ? e.time + ' ' : '') + e.title, kind: 'event' }); });
    var today = isoDate(now);
    for (var i = 0; i < 42; i++) {
      var day = new Date(start);
      day.setDate(start.getDate() + i);
      var iso = isoDate(day);
      var cell = el('div', {
        className: 'day' + (day.getMonth() !== now.getMonth() ? ' other' : '') + (iso === today ? ' today' : ''),
        dataset: { date: iso }
      }, el('span', { className: 'date', text: String(day.getDate()) }));
      (entries[iso] || []).slice(0, 3).forEach(function (e) {
        cell.appendChild(el('span', { className: 'entry ' + e.kind, text: e.text, title: e.text }));
      });
      grid.appendChild(cell);
    }
  }

  function messageItem(m) {
    return el('li', {
      className: 'message' + (m.unread ? ' unread' : '') + (m._id === state.selectedMessageId ? ' selected' : ''),
      dataset: { messageId: m._id },
      onclick: function () { openMessage(m); }
    },
    el('span', { className: 'avatar', text: initials(m.from) }),
    el('div', { className: 'body' },
      el('div', { className: 'from', text: m.from }),
      m.projectName ? el('div', { className: 'project', text: m.projectName }) : null,
      m.subject ? el('div', { className: 'subject', text: m.subject }) : null,
      el('div', { className: 'text', text: m.text })),
    el('span', { className: 'time', text: relativeTime(m.time) }));
  }

  function renderMessages() {
    var panel = clear($('message-list'));
    var inbox = clear($('inbox-list'));
    state.messages.forEach(function (m) {
      panel.appendChild(messageItem(m));
      inbox.appendChild(messageItem(m));
    });
  }

  function renderMessageDetail(m) {
    var detail = clear($('message-detail'));
    detail.dataset.messageId = m._id || '';
    detail.appendChild(el('h2', { id: 'message-detail-from', text: m.from || 'Message' }));
    var meta = [m.projectName, m.time ? new Date(m.time).toLocaleString() : ''].filter(Boolean).join(' · ');
    if (meta) detail.appendChild(el('p', { className: 'muted', text: meta }));
    if (m.subject) detail.appendChild(el('h3', { className: 'message-subject', id: 'message-detail-subject', text: m.subject }));
    detail.appendChild(el('div', { className: 'message-text', id: 'message-detail-text', text: m.text }));
    if (m.projectId && projectById(m.projectId)) {
      detail.appendChild(el('p', {},
        el('button', { type: 'button', className: 'link', text: 'Go to project', onclick: function () { selectProject(m.projectId); } })));
    }
  }

  function renderCurrent() {
    renderHeader();
    renderSidebar();
    renderMessages();
    if (state.view === 'project') renderProject();
    if (state.view === 'projects') renderProjectsGrid();
    if (state.view === 'me') renderMe();
    if (state.view === 'calendar') renderCalendar();
  }

  // ---------------------------------------------------------------- data

  function api(path, method) {
    var init = { method: method || 'GET', credentials: 'include', headers: { Accept: 'application/json' } };
    if (method === 'POST') init.body = '';
    return fetch(path, init).then(function (res) {
      if (!res.ok) {
        var error = new Error(path + ' answered ' + res.status);
        error.status = res.status;
        throw error;
      }
      return res.status === 204 ? null : res.json();
    });
  }

  function loadFiles(projectId) {
    if (state.files[projectId]) return Promise.resolve(state.files[projectId]);
    return api('/api/projects/' + encodeURIComponent(projectId) + '/files').then(function (files) {
      state.files[projectId] = files;
      return files;
    });
  }

  // ---------------------------------------------------------------- incoming messages

  var seenMessages = {};   // ids the page has shown; only others are announced
  var readLocally = {};    // opened here, in case the server has not heard yet
  var pollTimer = null;
  var renderedSignature = '';

  function signatureOf(list) {
    return list.map(function (m) { return m._id + (m.unread ? '*' : ''); }).join(',');
  }

  function setMessages(list) {
    list.forEach(function (m) {
      seenMessages[m._id] = true;
      if (readLocally[m._id]) m.unread = false;
    });
    // Posts written here exist only in the page.
    var local = state.messages.filter(function (m) { return String(m._id).indexOf('local-') === 0; });
    state.messages = local.concat(list).sort(function (a, b) {
      return (new Date(b.time).getTime() || 0) - (new Date(a.time).getTime() || 0);
    });
    state.messagesLoaded = true;
  }

  function schedulePoll() {
    clearTimeout(pollTimer);
    pollTimer = setTimeout(pollMessages, 5000);
  }

  function pollMessages() {
    if (!state.loaded) return;
    api('/api/messages').then(function (list) {
      var fresh = list.filter(function (m) { return m.unread && !seenMessages[m._id] && !readLocally[m._id]; });
      setMessages(list);
      fresh.forEach(function (m) {
        var p = projectById(m.projectId);
        if (p) p.unreadCount += 1;
        addActivity('New message from ' + m.from);
      });
      // Re-rendering only on change keeps hover and scroll positions steady between polls.
      if (signatureOf(state.messages) !== renderedSignature) {
        renderedSignature = signatureOf(state.messages);
        renderHeader();
        renderSidebar();
        renderMessages();
      }
      fresh.forEach(notifyIncoming);
      schedulePoll();
    }, function (error) {
      // Signed out elsewhere: stop asking.
      if (error.status !== 401) schedulePoll();
    });
  }

  function loadTasks(projectId) {
    if (state.tasks[projectId]) return Promise.resolve(state.tasks[projectId]);
    return api('/api/projects/' + encodeURIComponent(projectId) + '/tasks').then(function (tasks) {
      state.tasks[projectId] = (state.tasks[projectId] || []).concat(tasks);
      return state.tasks[projectId];
    });
  }

  function loadAllTasks() {
    return Promise.all(state.projects.map(function (p) { return loadTasks(p._id); }))
      .then(renderCurrent)
      .catch(function (e) { console.error(e); });
  }

  function load() {
    showView('loading');
    return api('/api/projects').then(function (projects) {
      state.projects = projects;
      state.loaded = true;
      document.body.classList.remove('signed-out');
      document.body.dataset.signedIn = 'true';
      var userRequest = state.user ? Promise.resolve({ name: state.user }) : api('/api/me');
      return Promise.all([api('/api/messages'), userRequest]).then(function (results) {
        setMessages(results[0]);
        renderedSignature = signatureOf(state.messages);
        state.user = results[1].name;
        afterLoad();
        schedulePoll();
      });
    }).catch(function (error) {
      if (error.status === 401) {
        state.user = null;
        document.body.classList.add('signed-out');
        document.body.dataset.signedIn = 'false';
        $('signin-link').href = config.signInUrl || '/signin?return=/projects';
        showView('signed-out');
        renderHeader();
      } else {
        $('error-text').textContent = error.message;
        showView('error');
      }
    });
  }

  function afterLoad() {
    var first = state.projects.filter(function (p) { return p.isStar; })[0] || state.projects[0];
    if (state.pendingProjectId !== null) {
      var pending = state.pendingProjectId;
      state.pendingProjectId = null;
      enterProject(pending);
    } else if (state.pendingMessage !== null) {
      var text = state.pendingMessage;
      state.pendingMessage = null;
      gotoMessage(text);
    } else if (state.view === 'loading' && first) {
      selectProject(first._id);
    } else {
      renderCurrent();
    }
  }

  function selectProject(id) {
    state.selectedId = id;
    showView('project');
    renderCurrent();
    loadTasks(id).then(function () { if (state.selectedId === id) renderCurrent(); })
      .catch(function (e) { toast('Could not load tasks: ' + e.message); });
    loadFiles(id).then(function () { if (state.selectedId === id) renderFiles(); })
      .catch(function (e) { toast('Could not load files: ' + e.message); });
  }

  function openMessage(m) {
    state.selectedMessageId = m._id || null;
    if (m.unread) {
      m.unread = false;
      var p = projectById(m.projectId);
      if (p && p.unreadCount > 0) p.unreadCount -= 1;
      if (m._id && String(m._id).indexOf('local-') !== 0) {
        readLocally[m._id] = true;
        api('/api/messages/' + encodeURIComponent(m._id) + '/read', 'POST')
          .catch(function (e) { console.error(e); });
      }
    }
    showView('inbox');
    renderMessageDetail(m);
    renderCurrent();
  }

  // ---------------------------------------------------------------- modals

  function openModal(kind, title, body, wide) {
    $('modal-title').textContent = title;
    clear($('modal-body')).appendChild(body);
    var modal = $('modal');
    modal.dataset.kind = kind;
    modal.querySelector('.modal').classList.toggle('wide', !!wide);
    modal.hidden = false;
    document.body.dataset.modal = kind;
    var focus = body.querySelector('input, textarea, select');
    if (focus) setTimeout(function () { focus.focus(); }, 0);
  }

  function closeModal() {
    $('modal').hidden = true;
    $('modal').dataset.kind = '';
    delete document.body.dataset.modal;
  }

  function row(label, input) {
    return el('div', { className: 'form-row' }, el('label', { for: input.id, text: label }), input);
  }

  function projectSelect() {
    var select = el('select', { id: 'creator-project', name: 'project' });
    state.projects.forEach(function (p) {
      var option = el('option', { value: p._id, text: p.name });
      if (p._id === state.selectedId) option.selected = true;
      select.appendChild(option);
    });
    return select;
  }

  var creatorTitles = { task: 'New task', event: 'New event', post: 'New post' };

  function openCreator(kind) {
    kind = creatorTitles[kind] ? kind : 'task';
    var title = el('input', { type: 'text', id: 'creator-title', name: 'title', required: true,
      placeholder: kind === 'post' ? 'Headline' : kind === 'event' ? 'What is happening?' : 'What needs to be done?' });
    var form = el('form', { id: 'creator-form', dataset: { kind: kind } }, row('Title', title));
    var tomorrow = isoDate(new Date(Date.now() + 86400000));
    if (kind === 'task') {
      form.appendChild(row('Project', projectSelect()));
      form.appendChild(el('div', { className: 'form-grid' },
        row('Assignee', el('input', { type: 'text', id: 'creator-assignee', value: state.user || '' })),
        row('Due date', el('input', { type: 'date', id: 'creator-due', value: tomorrow }))));
    } else if (kind === 'event') {
      form.appendChild(el('div', { className: 'form-grid' },
        row('Date', el('input', { type: 'date', id: 'creator-date', value: tomorrow })),
        row('Time', el('input', { type: 'time', id: 'creator-time', value: '10:00' }))));
    } else {
      form.appendChild(row('Project', projectSelect()));
      form.appendChild(row('Text', el('textarea', { id: 'creator-text', placeholder: 'Share an update with the team' })));
    }
    form.appendChild(el('div', { className: 'form-actions' },
      el('button', { type: 'button', text: 'Cancel', onclick: closeModal }),
      el('button', { type: 'submit', className: 'primary', id: 'creator-submit', text: 'Create' })));
    form.addEventListener('submit', function (event) {
      event.preventDefault();
      createFromForm(kind);
    });
    openModal('creator-' + kind, creatorTitles[kind], form);
  }

  function createFromForm(kind) {
    var title = $('creator-title').value.trim();
    if (!title) return;
    if (kind === 'task') {
      var projectId = $('creator-project') ? $('creator-project').value : state.selectedId;
      var task = { _id: 'local-' + Date.now(), projectId: projectId, title: title, assignee: $('creator-assignee').value,
        due: $('creator-due').value, done: false, fresh: true };
      state.tasks[projectId] = (state.tasks[projectId] || []).concat([task]);
      closeModal();
      state.filter = 'open';
      if (projectId) selectProject(projectId);
      toast('Task created');
      addActivity('Created task “' + title + '”');
    } else if (kind === 'event') {
      state.localEvents.push({ title: title, date: $('creator-date').value, time: $('creator-time').value });
      closeModal();
      showView('calendar');
      renderCurrent();
      toast('Event added to the calendar');
      addActivity('Created event “' + title + '”');
    } else {
      var project = projectById($('creator-project') ? $('creator-project').value : null);
      state.messages.unshift({ _id: 'local-' + Date.now(), projectId: project ? project._id : '', projectName: project ? project.name : '',
        from: state.user || 'Me', text: title + ($('creator-text').value ? '\n\n' + $('creator-text').value : ''),
        time: new Date().toISOString(), unread: false });
      closeModal();
      renderCurrent();
      toast('Post published');
      addActivity('Posted “' + title + '”');
    }
  }

  function openChat() {
    var rooms = el('ul', { className: 'chat-rooms', id: 'chat-rooms' });
    var lines = el('div', { className: 'chat-lines', id: 'chat-lines' });
    var input = el('input', { type: 'text', id: 'chat-input', placeholder: 'Write a message…', autocomplete: 'off' });
    var current = null;
    var history = {};

    function showRoom(project) {
      current = project;
      Array.prototype.forEach.call(rooms.children, function (li) {
        li.classList.toggle('selected', li.dataset.projectId === project._id);
      });
      clear(lines);
      var seeded = state.messages.filter(function (m) { return m.projectId === project._id; }).reverse()
        .map(function (m) { return { who: m.from, text: m.text }; });
      seeded.concat(history[project._id] || []).forEach(function (line) {
        lines.appendChild(el('div', { className: 'chat-line' + (line.mine ? ' mine' : '') },
          el('span', { className: 'who', text: line.who }), line.text));
      });
      if (!lines.firstChild) lines.appendChild(el('p', { className: 'placeholder', text: 'No messages yet. Say hello!' }));
      lines.scrollTop = lines.scrollHeight;
    }

    state.projects.forEach(function (p) {
      rooms.appendChild(el('li', { dataset: { projectId: p._id }, text: p.name, onclick: function () { showRoom(p); } }));
    });
    var form = el('form', { className: 'chat-input', id: 'chat-form' }, input,
      el('button', { type: 'submit', className: 'primary', text: 'Send' }));
    form.addEventListener('submit', function (event) {
      event.preventDefault();
      var text = input.value.trim();
      if (!text || !current) return;
      (history[current._id] = history[current._id] || []).push({ who: state.user || 'Me', text: text, mine: true });
      input.value = '';
      showRoom(current);
    });
    var body = el('div', { className: 'chat', id: 'chat-modal' }, rooms, el('div', { className: 'chat-thread' }, lines, form));
    openModal('chat', 'Chat', body, true);
    var start = projectById(state.selectedId) || state.projects[0];
    if (start) showRoom(start);
    else lines.appendChild(el('p', { className: 'placeholder', text: 'Sign in to chat with your team.' }));
  }

  function openUpload() {
    var input = el('input', { type: 'file', id: 'upload-input', multiple: true });
    var list = el('ul', { className: 'upload-list', id: 'upload-list' });
    var zone = el('div', { className: 'dropzone', id: 'upload-dropzone' },
      el('p', { text: 'Drop files here or choose them' }), input);

    function add(files) {
      Array.prototype.forEach.call(files, function (file) {
        var stateNode = el('span', { className: 'state', text: 'Uploading…' });
        list.appendChild(el('li', {}, el('span', { text: file.name + ' (' + Math.max(1, Math.round(file.size / 1024)) + ' KB)' }), stateNode));
        setTimeout(function () { stateNode.textContent = 'Uploaded'; }, 600);
        addActivity('Uploaded ' + file.name);
      });
    }
    input.addEventListener('change', function () { add(input.files); });
    zone.addEventListener('dragover', function (e) { e.preventDefault(); zone.classList.add('over'); });
    zone.addEventListener('dragleave', function () { zone.classList.remove('over'); });
    zone.addEventListener('drop', function (e) {
      e.preventDefault();
      zone.classList.remove('over');
      add(e.dataTransfer.files);
    });
    var project = projectById(state.selectedId);
    var body = el('div', { id: 'upload-modal' },
      el('p', { className: 'muted', text: project ? 'Files are added to ' + project.name + '.' : 'Files are added to your workspace.' }),
      zone, list,
      el('div', { className: 'form-actions' }, el('button', { type: 'button', className: 'primary', text: 'Done', onclick: closeModal })));
    openModal('upload', 'Upload files', body);
  }

  // ---------------------------------------------------------------- composer

  function insertAtCaret(node) {
    var composer = $('composer');
    var selection = window.getSelection();
    var range = selection.rangeCount ? selection.getRangeAt(0) : null;
    if (!range || !composer.contains(range.commonAncestorContainer)) {
      composer.appendChild(node);
    } else {
      range.deleteContents();
      range.insertNode(node);
    }
    var after = document.createRange();
    after.setStartAfter(node);
    after.collapse(true);
    selection.removeAllRanges();
    selection.addRange(after);
  }

  function insertPastedImage(file) {
    var reader = new FileReader();
    reader.onload = function () {
      var img = new Image();
      img.className = 'pasted';
      img.alt = 'Pasted image';
      img.onload = function () {
        record('composer.pastedImage', [img.naturalWidth, img.naturalHeight]);
      };
      img.onerror = function () { toast('The pasted image could not be read.'); };
      img.src = reader.result;
      insertAtCaret(img);
    };
    reader.onerror = function () { toast('The pasted image could not be read.'); };
    reader.readAsDataURL(file);
  }

  // Images become <img>; anything else goes in as plain text so no foreign markup sneaks in.
  function onComposerPaste(event) {
    var data = event.clipboardData;
    if (!data) return;
    var images = [];
    Array.prototype.forEach.call(data.items || [], function (item) {
      if (item.kind !== 'file' || !/^image\//.test(item.type)) return;
      var file = item.getAsFile();
      if (file) images.push(file);
    });
    event.preventDefault();
    if (images.length) {
      images.forEach(insertPastedImage);
      return;
    }
    var text = data.getData('text/plain');
    if (!text) return;
    if (!document.execCommand('insertText', false, text)) insertAtCaret(document.createTextNode(text));
  }

  function sendComposed() {
    var composer = $('composer');
    var text = composer.innerText.replace(/\u00a0/g, ' ').trim();
    var images = composer.querySelectorAll('img').length;
    if (!text && !images) return;
    if (images) text += (text ? '\n' : '') + (images === 1 ? '[image]' : '[' + images + ' images]');
    var project = projectById(state.selectedId);
    state.messages.unshift({ _id: 'local-' + Date.now(), projectId: project ? project._id : '',
      projectName: project ? project.name : '', from: state.user || 'Me', text: text,
      time: new Date().toISOString(), unread: false });
    clear(composer);
    renderCurrent();
    toast('Message sent');
  }

  // ---------------------------------------------------------------- client handlers

  function enterProject(id) {
    if (!state.loaded) {
      if (state.view === 'loading') state.pendingProjectId = id;
      else toast('Sign in to open this project.');
      return;
    }
    var project = projectById(String(id));
    if (!project) {
      toast('Project not found: ' + id);
      return;
    }
    closeModal();
    selectProject(project._id);
  }

  function enterProjects() {
    closeModal();
    showView('projects');
    renderCurrent();
  }

  function gotoMessage(text) {
    if (!state.loaded && state.view === 'loading') {
      state.pendingMessage = text;
      return;
    }
    closeModal();
    var key = String(text);
    var match = state.messages.filter(function (m) { return m._id === key; })[0] ||
      state.messages.filter(function (m) {
        return key && ((m.subject || '').indexOf(key) >= 0 || m.text.indexOf(key) >= 0);
      })[0];
    // Unknown messages still open, showing what the client asked for.
    openMessage(match || { _id: null, from: 'Message', text: key, unread: false });
  }

  function openNav(target) {
    closeModal();
    if (target === 'me') {
      showView('me');
      renderCurrent();
      loadAllTasks();
    } else if (target === 'calendar') {
      showView('calendar');
      renderCurrent();
      loadAllTasks();
    } else if (target === 'inbox') {
      showView('inbox');
      renderCurrent();
    } else {
      toast('Unknown destination: ' + target);
    }
  }

  window.zqClientHandlers = {
    gotoMessage: exposed('gotoMessage', gotoMessage),
    enterProject: exposed('enterProject', enterProject),
    openAppCreator: exposed('openAppCreator', openCreator),
    openNav: exposed('openNav', openNav),
    openChatModal: exposed('openChatModal', openChat),
    enterProjects: exposed('enterProjects', enterProjects),
    fileUpload: exposed('fileUpload', openUpload)
  };

  // ---------------------------------------------------------------- wiring

  function wire() {
    $('nav-projects').addEventListener('click', enterProjects);
    ['me', 'calendar', 'inbox'].forEach(function (target) {
      $('nav-' + target).addEventListener('click', function () { openNav(target); });
    });
    $('messages-open-inbox').addEventListener('click', function () { openNav('inbox'); });
    $('notify-button').addEventListener('click', sendTestNotification);
    $('screenshot-button').addEventListener('click', takeScreenshot);
    $('composer').addEventListener('paste', onComposerPaste);
    $('composer').addEventListener('keydown', function (event) {
      if (event.key === 'Enter' && !event.shiftKey && !event.isComposing) {
        event.preventDefault();
        sendComposed();
      }
    });
    $('composer-form').addEventListener('submit', function (event) {
      event.preventDefault();
      sendComposed();
    });
    $('chat-button').addEventListener('click', openChat);
    $('upload-button').addEventListener('click', openUpload);
    $('project-new-task').addEventListener('click', function () { openCreator('task'); });
    $('calendar-new-event').addEventListener('click', function () { openCreator('event'); });
    $('new-button').addEventListener('click', function (event) {
      event.stopPropagation();
      $('new-menu').hidden = !$('new-menu').hidden;
    });
    $('new-menu').addEventListener('click', function (event) {
      var kind = event.target.dataset && event.target.dataset.kind;
      $('new-menu').hidden = true;
      if (kind) openCreator(kind);
    });
    document.addEventListener('click', function () { $('new-menu').hidden = true; });
    document.querySelectorAll('.task-filters .chip').forEach(function (chip) {
      chip.addEventListener('click', function () {
        state.filter = chip.dataset.filter;
        renderProject();
      });
    });
    $('project-search').addEventListener('input', renderSidebar);
    $('modal-close').addEventListener('click', closeModal);
    $('modal').addEventListener('click', function (event) { if (event.target === $('modal')) closeModal(); });
    document.addEventListener('keydown', function (event) { if (event.key === 'Escape') closeModal(); });
    $('retry-button').addEventListener('click', load);
    $('signin-link').href = config.signInUrl || '/signin?return=/projects';
  }

  wire();
  renderHeader();
  watchClient();
  load();
})();

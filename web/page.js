// The page: one worker per picture (worker.js), the views, the status line
// and the controls. A picture replaces the one on screen only once its
// worker has accepted it; a refused one leaves everything as it was.
import { showViews, showRight, pointOnViews } from './views.js';

const statusLine = document.getElementById('status');
const message = document.getElementById('message');
const fileInput = document.getElementById('file');
const sheetInput = document.getElementById('sheet');
const saveButtons = [document.getElementById('save-current'), document.getElementById('save-potential')];
const help = document.getElementById('help');
const helpButton = document.getElementById('help-button');

const TICK_MS = 50;  // the window's timer

// The picture on screen: its worker, its name and what it shows.
let current = null;
let statusText = '';
let ohmsText = '';
let nextId = 1;

// A worker that answers one request at a time, in order.
function startWorker() {
  const worker = new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
  const session = { worker, pending: new Map(), onProgress: null, dead: false };
  session.ready = new Promise((resolve) => {
    worker.onmessage = ({ data }) => {
      if (data.type === 'ready') return resolve();
      if (data.type === 'progress') return session.onProgress?.(data.text);
      const waiting = session.pending.get(data.id);
      session.pending.delete(data.id);
      waiting?.(data);
    };
  });
  worker.onerror = (event) => {
    event.preventDefault();
    session.dead = true;
    for (const waiting of session.pending.values()) waiting({ type: 'crashed', text: event.message });
    session.pending.clear();
  };
  return session;
}

async function ask(session, request, transfer = []) {
  await session.ready;
  if (session.dead) return { type: 'crashed' };
  const id = nextId++;
  return new Promise((resolve) => {
    session.pending.set(id, resolve);
    session.worker.postMessage({ ...request, id }, transfer);
  });
}

function stop(session) {
  if (!session) return;
  session.dead = true;
  session.worker.terminate();
}

function showStatus(text) {
  statusText = text;
  const withOhms = ohmsText && text.startsWith('Resistance: ') ? `${text}  (${ohmsText})` : text;
  statusLine.textContent = withOhms;
}

function showMessage(text) {
  message.textContent = text;
  message.hidden = !text;
}

// Room for the views: the page's width, and its height below the header
// less the status strip and a margin.
function room() {
  const top = document.getElementById('views').getBoundingClientRect().top;
  return { maxWidth: Math.max(2, document.documentElement.clientWidth - 16),
           maxHeight: Math.max(30, window.innerHeight - top - 16) };
}

async function openPicture(name, file) {
  const session = startWorker();
  const opened = await ask(session, {
    type: 'open', file, font: getComputedStyle(statusLine).font, ...room(),
  }, file ? [file] : []);
  if (opened.type !== 'opened') {
    stop(session);
    showMessage(`${name}: ${opened.type === 'refused' ? opened.text : 'not read'}`);
    return false;
  }
  // Accepted: the previous picture and any analysis of it end here.
  const previous = current;
  stop(previous?.session);
  clearInterval(previous?.timer);
  current = { session, name, shown: opened.shown, solved: false, frameTime: 0, ticking: false,
              noMemoryText: opened.noMemoryText, pictureWidth: opened.pictureWidth,
              pictureHeight: opened.pictureHeight };
  document.body.dataset.state = 'analysing';
  showMessage('');
  ohmsText = '';
  saveButtons.forEach((button) => { button.disabled = true; });
  showViews(opened.left, opened.right, opened.shown);
  statusLine.style.width = `${opened.shown.clientWidth}px`;
  showStatus(opened.status);
  analyse(current);
  return true;
}

async function analyse(picture) {
  const { session } = picture;
  session.onProgress = (text) => { if (current === picture) showStatus(text); };
  const result = await ask(session, { type: 'analyse' });
  if (current !== picture) return;
  if (result.type === 'done') {
    picture.solved = true;
    picture.seconds = result.seconds;
    showViews(result.left, result.right, picture.shown);
    await updateOhms();
    showStatus(result.status);
    saveButtons.forEach((button) => { button.disabled = false; });
    picture.timer = setInterval(() => tick(picture), TICK_MS);
    document.body.dataset.state = 'solved';
  } else if (result.type === 'no-memory' || result.type === 'crashed') {
    // The window's error box; the picture stays as it was loaded and the
    // status line goes on saying the phase the analysis never left.
    showMessage(result.type === 'no-memory' ? result.text : picture.noMemoryText);
    showStatus('Create Matrix');
    document.body.dataset.state = 'no-memory';
  } else {
    showStatus(result.status);
    document.body.dataset.state = 'no-conductor';
  }
}

async function tick(picture) {
  if (picture.ticking || picture.session.dead) return;
  picture.ticking = true;
  const frame = await ask(picture.session, { type: 'tick' });
  picture.ticking = false;
  if (current !== picture || frame.type !== 'frame') return;
  picture.frameTime = frame.time;
  showRight(frame.right, picture.shown);
}

async function probe(event) {
  const picture = current;
  if (!picture?.solved) return;
  const { x, y } = pointOnViews(event, picture.shown);
  const reply = await ask(picture.session, { type: 'probe', x, y });
  if (current === picture && reply.type === 'status') showStatus(reply.text);
}

async function updateOhms() {
  const sheet = Number(sheetInput.value.trim().replace(',', '.'));
  const wanted = sheetInput.value.trim() !== '' && Number.isFinite(sheet) && sheet > 0;
  sheetInput.setCustomValidity(sheetInput.value.trim() === '' || wanted ? '' : 'a positive number');
  ohmsText = '';
  if (wanted && current?.solved) {
    const reply = await ask(current.session, { type: 'ohms', sheet });
    if (reply.type === 'ohms') ohmsText = reply.text;
  }
  showStatus(statusText);
}

async function save(which) {
  const picture = current;
  if (!picture?.solved) return;
  const reply = await ask(picture.session, { type: 'png', which, time: picture.frameTime });
  if (reply.type !== 'png' || reply.bytes.byteLength === 0) return showMessage('The map could not be encoded.');
  const base = picture.name.replace(/\.[^.]*$/, '') || 'picture';
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([reply.bytes], { type: 'image/png' }));
  link.download = `${base}-${which === 0 ? 'current' : 'potential'}.png`;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

async function openFile(file) {
  if (!file) return;
  await openPicture(file.name, await file.arrayBuffer());
}

fileInput.addEventListener('change', () => {
  openFile(fileInput.files[0]);
  fileInput.value = '';
});
document.addEventListener('dragover', (event) => {
  event.preventDefault();
  document.body.classList.add('dragging');
});
document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
document.addEventListener('drop', (event) => {
  event.preventDefault();
  document.body.classList.remove('dragging');
  openFile(event.dataTransfer.files[0]);
});
document.getElementById('views').addEventListener('mousemove', probe);
document.getElementById('views').addEventListener('mouseleave', () => {
  if (current?.solved) ask(current.session, { type: 'probe', x: -1, y: -1 }).then((r) => showStatus(r.text));
});
sheetInput.addEventListener('input', updateOhms);
saveButtons.forEach((button, which) => button.addEventListener('click', () => save(which)));
helpButton.addEventListener('click', () => {
  help.hidden = !help.hidden;
  helpButton.setAttribute('aria-expanded', String(!help.hidden));
});
document.addEventListener('keydown', (event) => {
  if (event.target === sheetInput) return;
  if (event.ctrlKey && event.key === 'o') {
    event.preventDefault();
    fileInput.click();
  } else if (event.ctrlKey && event.key === 'c' && !String(window.getSelection())) {
    navigator.clipboard?.writeText(statusLine.textContent).catch(() => {});
  } else if (event.key === '?') {
    helpButton.click();
  }
});

// For the tests and the benchmark: the state of the page, read only.
window.vellumox = {
  get current() { return current; },
  status: () => statusLine.textContent,
  message: () => (message.hidden ? '' : message.textContent),
  ask: (request) => ask(current.session, request),
  openBytes: (name, bytes) => openPicture(name, bytes),
};

openPicture('sample.bmp', null);

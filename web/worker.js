// One picture's worker: it decodes the picture, analyses it, paints its
// frames and answers the probe. The page starts one per picture and ends
// it when the next picture is accepted, which also abandons a running
// analysis.
import createModule from './vellumox.mjs';

const module = await createModule();
const call = (name, ...args) => module['_' + name](...args);
const text = (pointer) => module.UTF8ToString(pointer);

// A copy of the module's bytes that the page can own.
function bytes(pointer, length) {
  return module.HEAPU8.slice(pointer, pointer + length).buffer;
}

function view(which) {
  const pointer = call('vx_view_rgba', which);
  const width = call('vx_rgba_width');
  const height = call('vx_rgba_height');
  return { width, height, pixels: bytes(pointer, width * height * 4) };
}

function widestText(font) {
  const context = new OffscreenCanvas(1, 1).getContext('2d');
  context.font = font;
  const lines = text(call('vx_widest_texts')).split('\n').filter(Boolean);
  return Math.ceil(Math.max(0, ...lines.map((line) => context.measureText(line).width)));
}

function open({ file, font, maxWidth, maxHeight }) {
  let opened;
  if (file) {
    const buffer = new Uint8Array(file);
    module.HEAPU8.set(buffer, call('vx_buffer', buffer.length));
    opened = call('vx_open', false);
  } else {
    opened = call('vx_open', true);
  }
  if (!opened) return { type: 'refused', text: text(call('vx_text')) };
  call('vx_fit', widestText(font), maxWidth, maxHeight);
  const left = view(0);
  const right = view(1);
  return {
    type: 'opened',
    pictureWidth: call('vx_picture_width'),
    pictureHeight: call('vx_picture_height'),
    nodes: call('vx_node_count'),
    reduced: call('vx_reduced'),
    shown: { width: call('vx_view_width'), height: call('vx_view_height'), clientWidth: call('vx_client_width') },
    noMemoryText: text(call('vx_no_memory_text')),
    left, right,
    status: text(call('vx_progress_text')),
  };
}

function analyse({ engine }) {
  const outcome = call('vx_analyse', engine ?? 0);
  const seconds = call('vx_seconds');
  if (outcome === 1) return { type: 'no-conductor', status: text(call('vx_progress_text')) };
  if (outcome === 2) {
    return { type: 'no-memory', text: text(call('vx_text')), status: text(call('vx_progress_text')) };
  }
  // The first frame was painted at time 0 with the results.
  return {
    type: 'done', seconds, left: view(0), right: view(1), time: 0,
    status: text(call('vx_probe', -1, -1)), conductance: call('vx_conductance'),
  };
}

function png({ which, time }) {
  const pointer = call('vx_map_png', which, time);
  return { type: 'png', which, time, bytes: bytes(pointer, call('vx_bytes_size')) };
}

const handlers = {
  open,
  analyse,
  tick: () => {
    const time = call('vx_tick');
    return { type: 'frame', time, right: view(1) };
  },
  probe: ({ x, y }) => ({ type: 'status', text: text(call('vx_probe', x, y)) }),
  ohms: ({ sheet }) => ({ type: 'ohms', sheet, text: text(call('vx_ohms_text', sheet)) }),
  png,
  fingerprint: () => ({ type: 'fingerprint', value: text(call('vx_sparse_fingerprint')) }),
};

onmessage = ({ data }) => {
  let reply;
  try {
    reply = handlers[data.type](data);
  } catch (error) {
    // An allocation the engines do not check failed (or the module
    // aborted): this worker is done; the page starts a fresh one.
    reply = { type: 'crashed', during: data.type, text: String(error) };
  }
  const transfer = [reply.left?.pixels, reply.right?.pixels, reply.bytes].filter(Boolean);
  postMessage({ ...reply, id: data.id }, transfer);
};
postMessage({ type: 'ready' });

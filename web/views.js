// The two views: canvases at the shown size, drawn from RGBA pixels, and
// enlarged on screen by whole factors only.
const left = document.getElementById('left');
const right = document.getElementById('right');

function draw(canvas, { width, height, pixels }, scale) {
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  canvas.style.width = `${width * scale}px`;
  canvas.style.height = `${height * scale}px`;
  canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), 0, 0);
}

// `shown` is the layout's view size; a view image smaller than it is the
// picture itself, enlarged.
export function showViews(leftView, rightView, shown) {
  const scale = Math.max(1, Math.round(shown.width / leftView.width));
  draw(left, leftView, scale);
  if (rightView) draw(right, rightView, scale);
}

export function showRight(rightView, shown) {
  draw(right, rightView, Math.max(1, Math.round(shown.width / rightView.width)));
}

// The point under the mouse in the layout's coordinates: both views side by
// side, each shown.width wide; outside them (-1, -1).
export function pointOnViews(event, shown) {
  const box = left.getBoundingClientRect();
  const x = Math.floor(event.clientX - box.left);
  const y = Math.floor(event.clientY - box.top);
  if (x < 0 || y < 0 || x >= 2 * shown.width || y >= shown.height) return { x: -1, y: -1 };
  return { x, y };
}

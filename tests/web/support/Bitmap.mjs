// The pixels of a 24-bit BMP as `quillmere --render` writes it, as RGBA rows
// from the top, the layout of a canvas's ImageData.
import { readFileSync } from 'node:fs';

export function readBitmap(file) {
  const data = readFileSync(file);
  const offset = data.readUInt32LE(10), width = data.readInt32LE(18);
  const storedHeight = data.readInt32LE(22), bitsPerPixel = data.readUInt16LE(28);
  if (data.toString('latin1', 0, 2) !== 'BM' || bitsPerPixel !== 24)
    throw new Error(`${file} is no 24-bit BMP`);
  const height = Math.abs(storedHeight), stride = Math.ceil(width * 3 / 4) * 4;
  const pixels = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; ++y) {
    const row = offset + stride * (storedHeight > 0 ? height - 1 - y : y);
    for (let x = 0; x < width; ++x) {
      const at = (y * width + x) * 4;
      pixels[at] = data[row + 3 * x + 2];
      pixels[at + 1] = data[row + 3 * x + 1];
      pixels[at + 2] = data[row + 3 * x];
      pixels[at + 3] = 255;
    }
  }
  return { width, height, pixels };
}

// The pixels of a PNG file of 8-bit RGB or RGBA, not interlaced, as Qt writes
// the program's pictures, as RGBA rows from the top, the layout of a
// canvas's ImageData (and of readBitmap's); node's zlib inflates the data.
import { inflateSync } from 'node:zlib';

const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function chunks(data) {
  const found = [];
  for (let at = signature.length; at + 8 <= data.length;) {
    const length = data.readUInt32BE(at), type = data.toString('latin1', at + 4, at + 8);
    found.push({ type, body: data.subarray(at + 8, at + 8 + length) });
    at += 12 + length;
  }
  return found;
}

// The filter of a row (PNG's five), undone in place against the row above.
function unfilter(type, row, above, bytesPerPixel) {
  const paeth = (a, b, c) => {
    const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
  };
  for (let i = 0; i < row.length; ++i) {
    const a = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0, b = above ? above[i] : 0;
    const c = above && i >= bytesPerPixel ? above[i - bytesPerPixel] : 0;
    const predicted = [0, a, b, (a + b) >> 1, paeth(a, b, c)][type];
    if (predicted === undefined)
      throw new Error(`row filter ${type} is none of PNG's`);
    row[i] = (row[i] + predicted) & 0xff;
  }
}

export function decodePng(data) {
  if (!data.subarray(0, 8).equals(signature))
    throw new Error('no PNG signature');
  const all = chunks(data);
  const header = all.find(chunk => chunk.type === 'IHDR').body;
  const width = header.readUInt32BE(0), height = header.readUInt32BE(4);
  const [depth, colourType, , , interlace] = header.subarray(8, 13);
  const channels = { 2: 3, 6: 4 }[colourType];
  if (depth !== 8 || !channels || interlace !== 0)
    throw new Error(`a PNG of depth ${depth}, colour type ${colourType}, interlace ${interlace}`);
  const packed = inflateSync(Buffer.concat(all.filter(chunk => chunk.type === 'IDAT')
                                              .map(chunk => chunk.body)));
  const stride = width * channels, pixels = new Uint8Array(width * height * 4);
  let above = null;
  for (let y = 0; y < height; ++y) {
    const start = y * (stride + 1), row = packed.subarray(start + 1, start + 1 + stride);
    unfilter(packed[start], row, above, channels);
    for (let x = 0; x < width; ++x) {
      pixels.set(row.subarray(x * channels, x * channels + 3), (y * width + x) * 4);
      pixels[(y * width + x) * 4 + 3] = channels === 4 ? row[x * channels + 3] : 255;
    }
    above = row;
  }
  return { width, height, pixels };
}

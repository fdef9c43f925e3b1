// Files in and out of the page: what the user picks, what the page saves.

// The largest file the page reads; scripts are held to the same limit.
export const MAX_FILE_BYTES = 16 * 1024 * 1024;

// The text of a file the user picked; rejects with one line naming the
// file when it is too large to be a script or a symbol.
export async function readTextFile(file) {
  if (file.size > MAX_FILE_BYTES) {
    throw new Error(`${file.name}: the file is larger than 16 MiB`);
  }
  return file.text();
}

// Resolves to what `use(text)` resolves to for the file's text; a failure
// of either is reported as one line that starts with the file's name.
export async function withFileText(file, use) {
  const prefix = `${file.name}: `;
  try {
    return await use(await readTextFile(file));
  } catch (error) {
    throw new Error(error.message.startsWith(prefix) ? error.message : prefix + error.message);
  }
}

// Opens the file picker of `input`; resolves to the file the user picked,
// or null when they picked none.
export function pickFile(input) {
  return new Promise((resolve) => {
    input.value = '';
    input.addEventListener('change', () => resolve(input.files[0] ?? null), {once: true});
    input.addEventListener('cancel', () => resolve(null), {once: true});
    input.click();
  });
}

export function downloadText(text, fileName, type) {
  downloadBlob(new Blob([text], {type}), fileName);
}

export function downloadBlob(blob, fileName) {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  document.body.append(link);
  link.click();
  link.remove();
  // The browser has taken its own reference once the click is handled.
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

// A symbol name from a file name: the name without its extension, made
// different from the names already taken ("leaf", "leaf 2", ...).
export function symbolNameFor(fileName, takenNames) {
  const base = fileName.replace(/\.[^.]*$/, '').trim() || 'symbol';
  const taken = new Set(takenNames);
  if (!taken.has(base)) return base;
  let n = 2;
  while (taken.has(`${base} ${n}`)) n += 1;
  return `${base} ${n}`;
}

// The host's seed: a decimal string of an unsigned 64-bit integer.

const MAX_SEED = (1n << 64n) - 1n;

// Returns the seed in its plain decimal form, or throws an Error whose
// message says what is wrong with `text`.
export function parseSeed(text) {
  const digits = text.trim();
  if (!/^[0-9]{1,20}$/.test(digits) || BigInt(digits) > MAX_SEED) {
    throw new Error(`Seed: "${digits}" is not a whole number from 0 to ${MAX_SEED}`);
  }
  return BigInt(digits).toString();
}

// Words for what the plug-in returned, for the page's message line.

// A result code that spells four printable characters is shown as them too
// ('PARM'), as plug-in error codes are usually written.
function fourCharCode(code) {
  if (!Number.isInteger(code) || code < 0x20202020 || code > 0x7e7e7e7e) return null;
  const bytes = [24, 16, 8, 0].map((shift) => (code >>> shift) & 0xff);
  if (!bytes.every((b) => b >= 0x20 && b <= 0x7e)) return null;
  return String.fromCharCode(...bytes);
}

// 'STOP': the user cancelled (the options dialog's Cancel), no fault.
const CANCELLED = 0x53544f50;

// Null when the last message went well; a plain word when the user
// cancelled; else one line naming the message and the code the plug-in
// gave back.
export function describeResult(lastResult) {
  if (!lastResult || lastResult.code === 0) return null;
  if (lastResult.code === CANCELLED) {
    return lastResult.message === 'edit_options' ? 'Tool options cancelled.' : 'Cancelled.';
  }
  const chars = fourCharCode(lastResult.code);
  const code = chars ? `'${chars}' (${lastResult.code})` : `${lastResult.code}`;
  return `The plug-in returned ${code} for "${lastResult.message}".`;
}

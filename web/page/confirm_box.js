// Small questions in the page's own modal style, in place of the
// browser's confirm() and prompt(), which would stop the page and look
// foreign.

// A modal window of the page's style with `role`, named by its caption
// `title`; the caller adds its content and shows it.
export function modalWindow(role, title) {
  const box = document.createElement('div');
  box.className = 'window confirm';
  box.setAttribute('role', role);
  box.setAttribute('aria-modal', 'true');
  box.setAttribute('aria-label', title);
  box.append(
      Object.assign(document.createElement('div'), {className: 'caption', textContent: title}));
  return box;
}

// The row of a window's buttons: `confirmLabel` (a submit button when the
// window is a form) and Cancel.
export function buttonRow(confirmLabel, submits) {
  const row = Object.assign(document.createElement('div'), {className: 'buttons'});
  const yes = Object.assign(document.createElement('button'), {
    type: submits ? 'submit' : 'button',
    textContent: confirmLabel,
  });
  const no =
      Object.assign(document.createElement('button'), {type: 'button', textContent: 'Cancel'});
  row.append(yes, no);
  return {row, yes, no};
}

// Shows `box` and resolves with what `answer(value)` is given; Cancel and
// Escape answer `cancelled`.
export function showModal(modal, box, no, cancelled, resolve) {
  const close = modal.show(box);
  const answer = (value) => {
    close();
    resolve(value);
  };
  no.addEventListener('click', () => answer(cancelled));
  box.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') answer(cancelled);
  });
  return answer;
}

// Resolves to true when the user presses `confirmLabel`, false on Cancel
// or Escape.
export function askToConfirm(modal, {title, text, confirmLabel}) {
  return new Promise((resolve) => {
    const box = modalWindow('alertdialog', title);
    const {row, yes, no} = buttonRow(confirmLabel, false);
    box.append(Object.assign(document.createElement('p'), {textContent: text}), row);
    const answer = showModal(modal, box, no, false, resolve);
    yes.addEventListener('click', () => answer(true));
    no.focus();
  });
}

// Resolves to the text the user typed and confirmed with `confirmLabel` (or
// Enter), or null on Cancel or Escape. `label` names the field.
export function askForText(modal, {title, label, value, confirmLabel}) {
  return new Promise((resolve) => {
    const box = modalWindow('dialog', title);
    const form = document.createElement('form');
    const field = Object.assign(document.createElement('label'), {className: 'text-field'});
    const input = Object.assign(document.createElement('input'), {
      type: 'text',
      value,
      autocomplete: 'off',
      spellcheck: false,
    });
    field.append(Object.assign(document.createElement('span'), {textContent: label}), input);
    const {row, yes, no} = buttonRow(confirmLabel, true);
    form.append(field, row);
    box.append(form);
    const answer = showModal(modal, box, no, null, resolve);
    const typed = () => input.value.trim();
    input.addEventListener('input', () => (yes.disabled = typed() === ''));
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      if (typed() !== '') answer(typed());
    });
    input.focus();
    input.select();
  });
}

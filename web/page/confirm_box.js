// A small question in the page's own modal style, in place of the
// browser's confirm(), which would stop the page and look foreign.

// Resolves to true when the user presses `confirmLabel`, false on Cancel
// or Escape.
export function askToConfirm(modal, {title, text, confirmLabel}) {
  return new Promise((resolve) => {
    const box = document.createElement('div');
    box.className = 'window confirm';
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-modal', 'true');
    box.setAttribute('aria-label', title);
    const caption = document.createElement('div');
    caption.className = 'caption';
    caption.textContent = title;
    const message = document.createElement('p');
    message.textContent = text;
    const buttons = document.createElement('div');
    buttons.className = 'buttons';
    const yes = Object.assign(document.createElement('button'), {
      type: 'button',
      textContent: confirmLabel,
    });
    const no = Object.assign(document.createElement('button'), {
      type: 'button',
      textContent: 'Cancel',
    });
    buttons.append(yes, no);
    box.append(caption, message, buttons);

    const close = modal.show(box);
    const answer = (value) => {
      close();
      resolve(value);
    };
    yes.addEventListener('click', () => answer(true));
    no.addEventListener('click', () => answer(false));
    box.addEventListener('keydown', (event) => {
      if (event.key === 'Escape') answer(false);
    });
    no.focus();
  });
}

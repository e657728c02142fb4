// Answers without a hardware keyboard: a native text field, which takes
// what on-screen keyboards commit (composition, suggestions, voice), and a
// button for each answer that the question on screen accepts. Both hand the
// answer over as typing it and pressing Enter would: its text and one line
// end, through the same line discipline.

const PROMPT_LABEL = 'Your answer';

export class AnswerPanel {
  // `form` holds the text field `input`; the buttons go into `buttons`;
  // `send(text)` takes what the keys would send.
  constructor(form, input, buttons, send) {
    this.input = input;
    this.buttons = buttons;
    this.label = form.querySelector('label');
    this.send = send;
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const text = input.value;
      input.value = '';
      send(`${text}\r`);
    });
    this.show(null);
  }

  // Offers the answers of `question` (from QuestionReader), a way to play
  // again once the program has ended ({ kind: 'ended' }), or nothing while
  // the program runs (null).
  show(question) {
    this.buttons.replaceChildren();
    if (question === null) {
      this.label.textContent = PROMPT_LABEL;
      return;
    }
    if (question.kind === 'ended') {
      this.label.textContent = PROMPT_LABEL;
      this.addButton('Play again', 'Play again', '\r');
      return;
    }
    // A free number, or a menu's number, wants the numeric keypad.
    this.input.inputMode = question.kind === 'confirm' ? 'text' : 'numeric';
    this.label.textContent = question.prompt.trim() || PROMPT_LABEL;
    if (question.kind === 'pause') {
      this.addButton('Continue', 'Continue: press Enter', '\r');
      return;
    }
    for (const { answer, label } of question.answers) {
      this.addButton(answer, `${answer}: ${label}`, `${answer}\r`, label);
    }
  }

  addButton(text, accessibleName, keys, detail = '') {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'answer';
    button.dataset.answer = keys.replace('\r', '');
    button.setAttribute('aria-label', accessibleName);
    const main = document.createElement('span');
    main.textContent = text;
    button.append(main);
    if (detail !== '') {
      const small = document.createElement('small');
      small.textContent = detail;
      button.append(small);
    }
    button.addEventListener('click', () => this.send(keys));
    this.buttons.append(button);
  }
}

// Answers without a hardware keyboard: a native text field, which takes
// what on-screen keyboards commit (composition, suggestions, voice), and a
// button for each answer that the question on screen accepts. Both hand the
// answer over through the same line discipline: its text and one line end.
// The field's text is handed over as a paste, since whatever was pasted
// into it is text: a control in it is shown, never obeyed.

import { PURCHASE_ANSWERS } from './core/question.mjs';

const PROMPT_LABEL = 'Your answer';
const CONFIRM_WORD = 'Answer true (buy), false (show again) or no (don\'t buy)';
// The pause after the last turn asks nothing, and the end has no question:
// the label says what each is.
const PAUSE_LABEL = 'The last turn is over: Continue ends the game.';
const ENDED_LABEL = 'The game has ended: Play again starts a new one.';

// How long new buttons wait before they take a tap: the next question's
// buttons appear where the last ones were, within a few milliseconds, so a
// second tap of a double tap would otherwise answer a question that nobody
// has seen.
const ARM_DELAY_MS = 300;

// The answer that the field hands over for `text` at a purchase, or null
// for none: true, false or no, in any case, a voice's full stop after it
// dropped. The game takes every other word as no, so a typo or a voice's
// "Yes" would withdraw the purchase unseen: the field takes no other word.
/** @param {string} text @returns {string | null} */
export function purchaseAnswer(text) {
  const word = text.trim().replace(/\.$/, '').toLowerCase();
  return PURCHASE_ANSWERS.some(({ answer }) => answer === word) ? word : null;
}

/** @typedef {import('./core/gameTypes.mjs').Question} Question */

export class AnswerPanel {
  // `form` holds the text field `input`; the buttons go into `buttons`;
  // `send(text)` takes what the keys would send, `paste(text)` a paste.
  /**
   * @param {HTMLFormElement} form @param {HTMLInputElement} input
   * @param {HTMLElement} buttons @param {(text: string) => void} send
   * @param {(text: string) => void} paste
   */
  constructor(form, input, buttons, send, paste) {
    this.input = input;
    this.buttons = buttons;
    this.label = /** @type {HTMLLabelElement} */ (form.querySelector('label'));
    this.send = send;
    /** @type {string | null} */
    this.kind = null;
    /** @type {ReturnType<typeof setTimeout> | undefined} */
    this.arming = undefined;
    // Whether the last answer was a tap on a button, which the next
    // question's buttons replace: the focus then goes to them.
    this.tapped = false;
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const text = this.accepted(input.value);
      if (text === null) return;
      input.value = '';
      paste(text);
      send('\r');
    });
    input.addEventListener('input', () => input.setCustomValidity(''));
    this.show(null);
  }

  // What the field sends for `text`, or null, with a word, when it is no
  // answer to the question: at a purchase, one of its answers (see
  // purchaseAnswer).
  /** @param {string} text */
  accepted(text) {
    if (this.kind !== 'confirm') return text;
    const word = purchaseAnswer(text);
    if (word !== null) return word;
    this.input.setCustomValidity(CONFIRM_WORD);
    this.input.reportValidity();
    return null;
  }

  // Offers the answers of `question` (from QuestionReader), a way to play
  // again once the program has ended ({ kind: 'ended' }), or nothing while
  // the program runs (null).
  /** @param {Question | { kind: 'ended' } | null} question */
  show(question) {
    this.kind = question?.kind ?? null;
    this.input.setCustomValidity('');
    this.buttons.replaceChildren();
    this.disarm();
    clearTimeout(this.arming);
    this.arming = setTimeout(() => {
      this.buttons.dataset.armed = 'true';
    }, ARM_DELAY_MS);
    if (question === null) {
      this.label.textContent = PROMPT_LABEL;
      return;
    }
    this.showAnswers(question);
    if (this.tapped) {
      this.tapped = false;
      this.focus();
    }
  }

  // The focus goes to the first answer button, or else the field.
  focus() {
    (this.buttons.querySelector('button') ?? this.input).focus({ preventScroll: true });
  }

  // The label and the buttons of `question`.
  /** @param {Question | { kind: 'ended' }} question */
  showAnswers(question) {
    if (question.kind === 'ended') {
      this.label.textContent = ENDED_LABEL;
      this.addButton('Play again', '\r');
      return;
    }
    // A free number, or a menu's number, wants the numeric keypad.
    this.input.inputMode = question.kind === 'confirm' ? 'text' : 'numeric';
    // At a purchase the price stands in the label too, in sight of whoever
    // answers whatever the keyboard hides.
    const prompt = question.prompt.trim() || PROMPT_LABEL;
    const charge = question.kind === 'confirm' ? question.charge : '';
    this.label.textContent = charge ? `${charge} ${prompt}` : prompt;
    if (question.kind === 'pause') {
      this.label.textContent = PAUSE_LABEL;
      this.addButton('Continue', '\r');
      return;
    }
    for (const { answer, label } of question.answers) {
      this.addButton(answer, `${answer}\r`, label);
    }
  }

  // Until the buttons are armed again, a tap does nothing.
  disarm() {
    delete this.buttons.dataset.armed;
  }

  /** @param {string} text @param {string} keys @param {string} [detail] */
  addButton(text, keys, detail = '') {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'answer';
    button.dataset.answer = keys.replace('\r', '');
    const main = document.createElement('span');
    main.textContent = text;
    button.append(main);
    if (detail !== '') {
      const small = document.createElement('small');
      small.textContent = detail;
      button.append(small);
    }
    // One tap answers once: the next question's buttons arm themselves.
    button.addEventListener('click', () => {
      if (this.buttons.dataset.armed !== 'true') return;
      this.disarm();
      this.tapped = true;
      this.send(keys);
    });
    this.buttons.append(button);
  }
}

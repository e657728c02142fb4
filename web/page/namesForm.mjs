// The players' names at a game's set-up: a field for each player, which
// they may fill or leave empty, and a button that keeps the names; a name
// the page does not take is refused beside its field with a word.
import { element } from './drawing.mjs';
import { MAX_NAME } from './core/playerNames.mjs';

export class NamesForm {
  // `form` holds the fields (in `fields`) and the button; `word` says what
  // came of the last try. `keep(texts)` keeps the names written, and gives
  // back for each field the word that refuses it, or null once kept.
  /**
   * @param {HTMLFormElement} form @param {HTMLElement} fields @param {HTMLElement} word
   * @param {(texts: string[]) => string[] | null} keep
   */
  constructor(form, fields, word, keep) {
    this.form = form;
    this.fields = fields;
    this.word = word;
    this.players = 0;
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const inputs = [...fields.querySelectorAll('input')];
      const refused = keep(inputs.map((input) => input.value));
      this.word.textContent = refused === null ? 'The names are kept.' : 'A name was not taken: see below it.';
      inputs.forEach((input, i) => this.refuse(input, refused?.[i] ?? ''));
    });
  }

  // Shows a field for each of `players` players with the names given so
  // far, or hides the form (null).
  /** @param {{ players: number, names: (string | null)[] | null } | null} naming */
  show(naming) {
    this.form.hidden = naming === null;
    if (naming === null || naming.players === this.players) return;
    this.players = naming.players;
    this.word.textContent = '';
    this.fields.replaceChildren(...Array.from({ length: naming.players }, (_, i) => {
      const id = `name-${i + 1}`;
      const row = element('div', '', { class: 'name-field' });
      const input = /** @type {HTMLInputElement} */ (element('input', '', {
        id, type: 'text', autocomplete: 'off', spellcheck: 'false', 'aria-describedby': `${id}-word`,
        maxlength: String(4 * MAX_NAME),
      }));
      input.value = naming.names?.[i] ?? '';
      row.append(element('label', `Player ${i + 1}`, { for: id }), input,
                 element('span', '', { id: `${id}-word`, class: 'name-word' }));
      return row;
    }));
  }

  // Marks `input` refused with `word`, or sound ('').
  /** @param {HTMLInputElement} input @param {string} word */
  refuse(input, word) {
    input.toggleAttribute('aria-invalid', word !== '');
    /** @type {HTMLElement} */ (document.getElementById(`${input.id}-word`)).textContent = word;
  }
}

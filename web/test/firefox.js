// Firefox for the page's tests: Debian's firefox-esr, driven by puppeteer-core
// over WebDriver BiDi (nothing downloads a browser), behind the few calls of
// playwright-core that the tests make, so that one test body drives either
// engine. Each adapter below takes playwright's form of a call and makes
// puppeteer's.
'use strict';
const puppeteer = require('puppeteer-core');

// playwright's "Control+U" as puppeteer's keys: the modifiers held down
// around the key, a letter in lower case.
function keysOf(combination) {
  const parts = combination.split('+');
  const key = parts.pop();
  return { modifiers: parts, key: key.length === 1 ? key.toLowerCase() : key };
}

class Keyboard {
  constructor(keyboard) {
    this.keyboard = keyboard;
  }

  type(text) {
    return this.keyboard.type(text);
  }

  async press(combination) {
    const { modifiers, key } = keysOf(combination);
    for (const modifier of modifiers) await this.keyboard.down(modifier);
    await this.keyboard.press(key);
    for (const modifier of modifiers.reverse()) await this.keyboard.up(modifier);
  }
}

class Page {
  constructor(page, timeout) {
    this.page = page;
    this.page.setDefaultTimeout(timeout);
    this.keyboard = new Keyboard(page.keyboard);
  }

  on(event, listener) {
    this.page.on(event, listener);
  }

  goto(url) {
    return this.page.goto(url);
  }

  reload() {
    return this.page.reload();
  }

  close() {
    return this.page.close();
  }

  evaluate(fn, arg) {
    return this.page.evaluate(fn, arg);
  }

  waitForFunction(fn, arg, options = {}) {
    return this.page.waitForFunction(fn, options, arg);
  }

  waitForSelector(selector, options) {
    return this.page.waitForSelector(selector, options);
  }

  // As playwright does, waits for the element to be visible first.
  async click(selector) {
    await this.page.waitForSelector(selector, { visible: true });
    return this.page.click(selector);
  }

  $$eval(selector, fn) {
    return this.page.$$eval(selector, fn);
  }

  textContent(selector) {
    return this.page.$eval(selector, (element) => element.textContent);
  }

  isHidden(selector) {
    return this.page.$eval(selector, (element) => element.hidden || element.offsetParent === null);
  }

  screenshot({ path }) {
    return this.page.screenshot({ path });
  }
}

class Context {
  constructor(context) {
    this.context = context;
    this.timeout = 30000;
    this.initScripts = [];
  }

  setDefaultTimeout(timeout) {
    this.timeout = timeout;
  }

  // `script` runs in each page of the context before the page's own.
  async addInitScript(script) {
    this.initScripts.push(script);
  }

  async newPage() {
    const page = await this.context.newPage();
    for (const script of this.initScripts) await page.evaluateOnNewDocument(script);
    return new Page(page, this.timeout);
  }

  close() {
    return this.context.close();
  }
}

class Browser {
  constructor(browser) {
    this.browser = browser;
  }

  // Only the viewport of playwright's options is taken.
  /** @param {{ viewport?: { width: number, height: number } }} [options] */
  async newContext({ viewport } = {}) {
    const context = new Context(await this.browser.createBrowserContext());
    if (viewport) {
      const newPage = context.newPage.bind(context);
      context.newPage = async () => {
        const page = await newPage();
        await page.page.setViewport(viewport);
        return page;
      };
    }
    return context;
  }

  close() {
    return this.browser.close();
  }
}

async function launchFirefox() {
  return new Browser(await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
    headless: true,
  }));
}

module.exports = { launchFirefox };

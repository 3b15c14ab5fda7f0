// One engine process, and the inbox into which both engines of a game report.
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { createInterface } from 'node:readline';

// Something that an engine must never do.
export class Fault extends Error {
  constructor(kind, detail) {
    super(`${kind}: ${detail}`);
    this.kind = kind;
  }
}

const COMPLAINT = /^(ERROR|oops|Illegal move|illegal move|Ambiguous move|unrecognized)/;

export class Inbox {
  #events = [];
  #wake = () => {};

  post(event) {
    this.#events.push({ ...event, at: performance.now() });
    this.#wake();
  }

  // The next line of either engine, as {engine, line, at}. `awaited` is blamed for a silence.
  async next(deadline, awaited) {
    if (this.#events.length === 0) {
      await new Promise((resolve) => {
        const timer = setTimeout(resolve, Math.max(deadline - performance.now(), 0));
        this.#wake = () => resolve(clearTimeout(timer));
      });
    }
    const event = this.#events.shift();
    if (!event || event.at > deadline) throw new Fault('hang', `${awaited.name} does not answer`);
    const { engine, line, ending } = event;
    if (ending) throw new Fault('crash', `${engine.name} ended with ${ending}`);
    if (COMPLAINT.test(line)) throw new Fault('complaint', `${engine.name} says "${line}"`);
    return event;
  }
}

export class Engine {
  #process;
  #inbox;
  #ended;
  #patience;
  #pings = 0;
  #features = new Map(); // declared before the first "feature done=1"
  #featuresEnded = false;
  #started;

  constructor(name, inbox, { program, commands, directory, patience }) {
    this.name = name;
    this.#inbox = inbox;
    this.#patience = patience;
    const stdio = ['pipe', 'pipe', 'inherit'];
    // As an interface starts it.
    this.#process = spawn(program, ['xboard', ...commands], { cwd: directory, stdio });
    this.#process.stdin.on('error', () => {}); // reported as the end of the process
    createInterface(this.#process.stdout).on('line', (line) => {
      this.#declare(line);
      inbox.post({ engine: this, line });
    });
    this.#ended = new Promise((resolve) => {
      this.#process.on('error', (error) => resolve(error.message));
      this.#process.on('close', (code, signal) => resolve(signal ?? `exit code ${code}`));
    });
    this.#ended.then((ending) => inbox.post({ engine: this, ending }));
    this.send('xboard', 'protover 2');
  }

  // Reads the start-up as a strict interface does: it sends nothing more until "feature done=1",
  // and takes the features declared by then as all there are. Without "ping" it could never tell
  // when the engine has caught up, so such an engine is refused. Awaited before the first command.
  start() {
    this.#started ??= (async () => {
      const deadline = performance.now() + this.#patience;
      while (!this.#featuresEnded) await this.#inbox.next(deadline, this);
      if (this.#features.get('ping') !== '1') {
        throw new Fault('refused', `${this.name} declared no "ping" before "feature done=1"`);
      }
    })();
    return this.#started;
  }

  #declare(line) {
    if (this.#featuresEnded || !line.startsWith('feature ')) return;
    for (const [, name, value] of line.matchAll(/(\w+)=("[^"]*"|\S*)/g)) {
      if (name === 'done' && value === '1') {
        this.#featuresEnded = true;
        return;
      }
      this.#features.set(name, value);
    }
  }

  send(...lines) {
    this.#process.stdin.write(lines.map((line) => `${line}\n`).join(''));
  }

  // Returns once the engine has dealt with everything sent so far.
  async synchronize() {
    this.send(`ping ${++this.#pings}`);
    const deadline = performance.now() + this.#patience;
    for (;;) {
      const { engine, line } = await this.#inbox.next(deadline, this);
      if (engine === this && line === `pong ${this.#pings}`) return;
    }
  }

  // What the process holds; null where the system does not tell.
  resources() {
    try {
      const root = `/proc/${this.#process.pid}`;
      const kilobytes = Number(/VmRSS:\s*(\d+)/.exec(readFileSync(`${root}/status`, 'utf8'))[1]);
      return { kilobytes, files: readdirSync(`${root}/fd`).length };
    } catch {
      return null;
    }
  }

  async quit() {
    this.send('quit');
    const timer = setTimeout(() => this.kill(), this.#patience);
    const ending = await this.#ended;
    clearTimeout(timer);
    if (ending !== 'exit code 0') throw new Fault('crash', `${this.name} quit with ${ending}`);
  }

  kill() {
    this.#process.kill('SIGKILL');
  }
}

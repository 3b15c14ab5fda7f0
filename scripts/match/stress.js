#!/usr/bin/env node
// Puts one engine through many searches over the xboard protocol, and fails if it makes an illegal
// move or a move out of turn, complains, hangs, crashes or keeps growing.
//   short:      searches of a few plies or hundredths of a second, with the thread count, root
//               splitting and new games changing between them;
//   interrupt:  a game against random replies, in which searches and ponder searches are stopped,
//               moved out of, shown, resized and restarted at random moments.
// Run it under a sanitizer build to have the sanitizer watch as well.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

import { Chess } from 'chess.js';

import { Engine, Fault, Inbox } from './engine.js';
import { optionReader } from './options.js';

const USAGE = `usage: node stress.js [options]      (after "npm ci" in this directory)
  --program PATH      the engine (build/release/plovix)
  --mode MODE         short or interrupt (short)
  --searches N        how many searches (2000)
  --threads N         the most threads to ask for (8)
  --seed N            for every random choice (1)
  --patience SECONDS  the silence after which the engine hangs (20)`;

const { refuse, toCount } = optionReader(USAGE);

function readOptions() {
  const text = (value) => ({ type: 'string', default: value });
  const { values } = parseArgs({
    options: {
      program: text(fileURLToPath(new URL('../../build/release/plovix', import.meta.url))),
      mode: text('short'),
      searches: text('2000'),
      threads: text('8'),
      seed: text('1'),
      patience: text('20'),
    },
  });
  if (!['short', 'interrupt'].includes(values.mode)) refuse(`"${values.mode}" is no mode`);
  return {
    program: resolve(values.program),
    mode: values.mode,
    searches: toCount(values.searches, 1),
    threads: toCount(values.threads, 1),
    seed: toCount(values.seed, 0),
    patience: toCount(values.patience, 1) * 1000,
  };
}

// The same choices for the same seed.
function randomSource(seed) {
  let state = Math.imul(seed + 1, 0x9e3779b1) >>> 0;
  const next = () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
  return {
    chance: (p) => next() < p,
    below: (n) => Math.floor(next() * n),
    pick: (list) => list[Math.floor(next() * list.length)],
  };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class Stress {
  #options;
  #random;
  #inbox = new Inbox();
  #engine;
  #board = new Chess();
  #engineSide = null; // the side that the engine plays, while it is not in force mode
  #hint = null; // the reply that the engine expects
  #pings = 0;
  #tally = new Map();
  #memory = [];
  searches = 0;

  constructor(options, directory) {
    this.#options = options;
    this.#random = randomSource(options.seed);
    this.#engine = new Engine('engine', this.#inbox, { ...options, directory, commands: [] });
  }

  start() {
    return this.#engine.start();
  }

  #count(what) {
    this.#tally.set(what, (this.#tally.get(what) ?? 0) + 1);
  }

  #send(...lines) {
    for (const line of lines) this.#count(line.replace(/ .*/, ''));
    this.#engine.send(...lines);
  }

  // Judges a move of the engine on the board that it stood on.
  #judge(line) {
    const move = line.slice('move '.length);
    if (this.#board.turn() !== this.#engineSide) {
      throw new Fault('illegal move', `${move} out of turn in ${this.#board.fen()}`);
    }
    if (!this.#board.moves().includes(move)) {
      throw new Fault('illegal move', `${move} in ${this.#board.fen()}`);
    }
    this.#board.move(move);
    ++this.searches;
    if (this.searches % 100 === 0) this.#memory.push(this.#engine.resources());
  }

  // Reads lines until `until` holds for one (which is returned), judging every move on the way.
  async #readUntil(until, patience = this.#options.patience) {
    const deadline = performance.now() + patience;
    for (;;) {
      const { line } = await this.#inbox.next(deadline, this.#engine);
      if (line.startsWith('move ')) this.#judge(line);
      if (until(line)) return line;
    }
  }

  // Everything sent so far has been dealt with, and every move made until then judged.
  async #synchronize() {
    const pong = `pong ${++this.#pings}`;
    this.#engine.send(`ping ${this.#pings}`);
    await this.#readUntil((line) => line === pong);
  }

  async #newGame() {
    this.#send('new');
    await this.#synchronize();
    this.#board.reset();
    this.#engineSide = null;
  }

  #threadCount() {
    return this.#random.below(this.#options.threads + 1);
  }

  // Short searches, with the settings changing between them.
  async short() {
    this.#send('easy', `mt ${this.#threadCount()}`);
    while (this.searches < this.#options.searches) {
      if (this.#random.chance(0.2) || this.#board.isGameOver()) await this.#newGame();
      if (this.#random.chance(0.3)) this.#send(`mt ${this.#threadCount()}`);
      if (this.#random.chance(0.2)) this.#send(`smproot ${this.#random.below(2)}`);
      if (this.#random.chance(0.1)) this.#send(`smpnice ${this.#random.below(2)}`);
      this.#send('force');
      for (let plies = this.#random.below(3); plies > 0 && !this.#board.isGameOver(); --plies) {
        const move = this.#random.pick(this.#board.moves());
        this.#board.move(move);
        this.#engine.send(move);
      }
      if (this.#board.isGameOver()) continue;
      if (this.#random.chance(0.5)) {
        this.#send('st 30', `sd ${1 + this.#random.below(5)}`);
      } else {
        this.#send('sd 0', `st 0.0${1 + this.#random.below(9)}`);
      }
      this.#engineSide = this.#board.turn();
      this.#send('go');
      await this.#readUntil((line) => line.startsWith('move '));
      this.#engineSide = null;
    }
    this.#send('force');
    await this.#synchronize();
  }

  // What may come while the engine searches or ponders.
  async #disturb(search) {
    await sleep(this.#random.below(search === 'thinking' ? 700 : 400));
    const action = this.#random.pick(['none', 'none', '?', '.', 'smproot', 'mt', 'new', 'st']);
    if (action === 'none') return 'none';
    if (action === 'new') {
      await this.#newGame();
      return 'new';
    }
    if (action === 'smproot') this.#send(`smproot ${this.#random.below(2)}`);
    else if (action === 'mt') this.#send(`mt ${1 + this.#random.below(this.#options.threads)}`);
    else if (action === 'st') this.#send(`st 0.${1 + this.#random.below(9)}`);
    else this.#send(action);
    return action;
  }

  // A game against random replies, some of them the one the engine expects; disturbed at random.
  async interrupt() {
    this.#send('hard', 'post', `mt ${this.#options.threads}`, 'st 0.5');
    await this.#synchronize();
    while (this.searches < this.#options.searches) {
      if (this.#board.isGameOver()) await this.#newGame();
      // The engine moves.
      if (this.#engineSide === null) {
        this.#engineSide = this.#board.turn();
        this.#send('go');
      }
      if (this.#board.turn() === this.#engineSide) {
        const before = this.searches;
        if ((await this.#disturb('thinking')) === 'new') continue;
        if (this.searches === before) {
          await this.#readUntil((line) => {
            if (line.startsWith('Hint: ')) this.#hint = line.slice('Hint: '.length);
            return line.startsWith('move ');
          });
        }
        if (this.#board.isGameOver()) continue;
      }
      // The engine ponders; the reply is sometimes the move it expects.
      if ((await this.#disturb('pondering')) === 'new') continue;
      const moves = this.#board.moves();
      const reply = this.#random.chance(0.5) && moves.includes(this.#hint) ? this.#hint : null;
      const move = reply ?? this.#random.pick(moves);
      this.#count(reply ? 'the expected reply' : 'another reply');
      this.#board.move(move);
      this.#engine.send(move);
      this.#hint = null;
    }
    this.#send('force');
    await this.#synchronize();
  }

  async finish() {
    await this.#engine.quit();
    for (const [what, count] of [...this.#tally].sort()) console.log(`${count}\t${what}`);
    const samples = this.#memory.filter(Boolean);
    if (samples.length > 1) {
      const kilobytes = samples.map((sample) => sample.kilobytes);
      const files = samples.map((sample) => sample.files);
      console.log(`memory every 100 searches: ${kilobytes.join(' ')} KB`);
      console.log(`open files: ${Math.min(...files)} to ${Math.max(...files)}`);
    }
  }

  kill() {
    this.#engine.kill();
  }
}

const options = (() => {
  try {
    return readOptions();
  } catch (error) {
    return refuse(error.message);
  }
})();
const directory = mkdtempSync(join(tmpdir(), 'plovix-stress-'));
const stress = new Stress(options, directory);
try {
  await stress.start();
  await stress[options.mode]();
  await stress.finish();
  console.log(`${stress.searches} searches, no fault`);
  rmSync(directory, { recursive: true });
} catch (error) {
  stress.kill();
  if (!(error instanceof Fault)) throw error;
  console.log(`FAULT ${error.message} after ${stress.searches} searches`);
  console.log(`the engine's log is in ${directory}`);
  process.exitCode = 1;
}

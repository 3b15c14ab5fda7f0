// One game, run as an interface runs it: relays the moves, keeps the clocks and believes nothing.
import { Chess } from 'chess.js';

import { Fault } from './engine.js';

const RESULT_LINE = /^(1-0|0-1|1\/2-1\/2) \{.*\}$/;
const WINS = { w: '1-0 {White mates}', b: '0-1 {Black mates}' };
const RESIGNATIONS = { w: '0-1 {White resigns}', b: '1-0 {Black resigns}' };
const AGREED = '1/2-1/2 {Draw agreed}';

const other = (side) => (side === 'w' ? 'b' : 'w');
const centiseconds = (milliseconds) => Math.floor(milliseconds / 10);

// The result lines that the position bears out.
function trueClaims(board) {
  if (board.isCheckmate()) return [WINS[other(board.turn())]];
  return [
    board.isStalemate() && '1/2-1/2 {stalemate}',
    board.isThreefoldRepetition() && '1/2-1/2 {Drawn by 3-fold repetition}',
    board.isDrawByFiftyMoves() && '1/2-1/2 {Drawn by 50-move rule}',
    board.isInsufficientMaterial() && '1/2-1/2 {Insufficient material}',
  ].filter(Boolean);
}

function levelCommand({ moves, time, increment }) {
  const seconds = Math.ceil(time / 1000);
  const clock = `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
  return `level ${moves} ${clock} ${increment / 1000}`;
}

export class Game {
  #inbox;
  #settings;
  #players;

  // `engines` is {w, b}; `settings` holds the options of the match and those of this game.
  constructor(engines, inbox, settings) {
    this.#inbox = inbox;
    this.#settings = settings;
    this.#players = ['w', 'b'].map((side) => ({
      side,
      engine: engines[side],
      clock: settings.control.time,
      moves: 0,
      claims: [], // true since its last move: a claim may cross the opponent's reply
      offeredDraw: false, // since its last move
      wasOfferedDraw: false, // and has not declined
    }));
    this.board = new Chess(settings.fen);
    for (const move of settings.opening) this.board.move(move);
    this.lowestClock = settings.control.time;
  }

  // Returns the result line, or throws a Fault.
  async play() {
    for (const { engine } of this.#players) await this.#prepare(engine);
    let turn = {};
    while (!turn.result) turn = await this.#playTurn(turn.move);
    for (const { engine } of this.#players) engine.send(`result ${turn.result}`, 'force');
    for (const { engine } of this.#players) await engine.synchronize();
    return turn.result;
  }

  async #prepare(engine) {
    await engine.start();
    const { control, ponder, threads, fen, opening } = this.#settings;
    engine.send('new', 'force', 'computer', 'post', ponder ? 'hard' : 'easy', `mt ${threads}`);
    engine.send(levelCommand(control), ...(fen ? [`setboard ${fen}`] : []), ...opening);
    return engine.synchronize();
  }

  #opponentOf(player) {
    return this.#players.find((each) => each !== player);
  }

  // Ends with {move} or {result}.
  async #playTurn(lastMove) {
    const mover = this.#players.find(({ side }) => side === this.board.turn());
    mover.engine.send(
      `time ${centiseconds(mover.clock)}`,
      `otim ${centiseconds(this.#opponentOf(mover).clock)}`,
      ...(lastMove ? [lastMove] : []),
      ...(mover.moves === 0 ? ['go'] : []),
    );
    const start = performance.now();
    const deadline = start + mover.clock + this.#settings.patience;
    for (;;) {
      const { engine, line, at } = await this.#inbox.next(deadline, mover.engine);
      const speaker = this.#players.find((player) => player.engine === engine);
      if (RESULT_LINE.test(line)) return { result: this.#judgeClaim(speaker, line) };
      if (line === 'offer draw') this.#relayOffer(speaker);
      if (line === 'tellics decline') speaker.wasOfferedDraw = false;
      if (!line.startsWith('move ')) continue;
      if (speaker !== mover) throw new Fault('illegal move', `${engine.name}: ${line} out of turn`);
      this.#chargeClock(mover, at - start);
      return { move: this.#judgeMove(mover, line.slice('move '.length)) };
    }
  }

  #chargeClock(player, used) {
    const { moves, time, increment } = this.#settings.control;
    const left = player.clock - used;
    this.lowestClock = Math.min(this.lowestClock, left);
    if (left < 0 && !this.#settings.forgiveTime) {
      throw new Fault('loss on time', `${player.engine.name} is ${Math.ceil(-left)} ms late`);
    }
    ++player.moves;
    player.clock = Math.max(left, 0) + increment + (moves && player.moves % moves === 0 ? time : 0);
  }

  #judgeMove(player, move) {
    if (!this.board.moves().includes(move)) {
      throw new Fault('illegal move', `${player.engine.name}: ${move} in ${this.board.fen()}`);
    }
    this.board.move(move);
    player.offeredDraw = false;
    player.claims = trueClaims(this.board);
    this.#opponentOf(player).claims.push(...player.claims);
    return move;
  }

  #relayOffer(player) {
    const opponent = this.#opponentOf(player);
    player.offeredDraw = opponent.wasOfferedDraw = true;
    opponent.engine.send('draw');
  }

  #judgeClaim(player, line) {
    const holds =
      line === AGREED
        ? player.wasOfferedDraw && player.offeredDraw
        : line === RESIGNATIONS[player.side] || player.claims.includes(line);
    if (!holds) throw new Fault('false claim', `${player.engine.name}: ${line}`);
    return line;
  }
}

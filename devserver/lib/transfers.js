'use strict';

// Point transfers between players. Sending takes the points out of the
// sender's wallet at once and parks them in a pending transfer; the receiver
// then accepts (points go to the receiver) or rejects (points go back), or the
// sender withdraws the transfer while it is still pending (points go back).
// So at every moment the points of all wallets plus all pending transfers add
// up to the same total: nothing is created or lost on the way.

const { ACTIVE, MSG: ACCOUNT_MSG } = require('./accounts');
const { formatCents, parseAmount } = require('./money');

const PENDING = 0;
const ACCEPTED = 1;
const REJECTED = 2;
const CANCELLED = 3;
const STATUSES = [PENDING, ACCEPTED, REJECTED, CANCELLED];

// The lists answer the newest transfers first, at most this many.
const LIST_LIMIT = 100;

const MSG = Object.freeze({
  sent: 'Points transferred successfully',
  userNotFound: ACCOUNT_MSG.notFound,
  blocked: ACCOUNT_MSG.blocked,
  noReceiverName: 'Receiver username is required',
  noPin: 'PIN is required',
  badPin: 'Invalid PIN',
  noReceiver: 'Receiver not found',
  receiverBlocked: 'Receiver account is blocked',
  self: 'You cannot transfer points to yourself',
  short: 'Insufficient balance',
  listed: 'Transfers fetched successfully',
  noneSelected: 'Select at least one transfer',
  badAction: 'Action must be 1 (accept) or 0 (reject)',
  accepted: 'Points received successfully',
  rejected: 'Transfer rejected successfully',
  cancelled: 'Transfer cancelled successfully',
  nothingPending: 'None of the selected transfers is pending',
});

class TransferSeedError extends Error {}

/** A transfer id as the client sends it (decimal text or integer), or null. */
function parseId(value) {
  if (typeof value === 'number' && Number.isSafeInteger(value) && value > 0) return value;
  if (typeof value === 'string' && /^[0-9]{1,15}$/.test(value.trim())) {
    const n = Number(value.trim());
    return n > 0 ? n : null;
  }
  return null;
}

/** The number 1 or 0; anything else → null. */
function parseAction(value) {
  return value === 1 || value === 0 ? value : null;
}

class TransferBook {
  /**
   * seedTransfers: records { id, sender_id, receiver_id, amount (text),
   * status, created_at } from the seed file. Pending seed transfers are
   * already out of their senders' wallets (the seed wallets are the balances
   * after sending), so loading them moves no points.
   */
  constructor(accounts, seedTransfers = [], { now = () => new Date(), log = () => {} } = {}) {
    this.accounts = accounts;
    this._now = now;
    this._log = log;
    this._byId = new Map();
    if (!Array.isArray(seedTransfers)) throw new TransferSeedError('seed "transfers" must be an array');
    seedTransfers.forEach((raw, i) => this._load(raw, i));
    this._nextId = Math.max(0, ...this._byId.keys()) + 1;
  }

  _load(raw, index) {
    const where = `transfer #${index + 1}`;
    if (!raw || typeof raw !== 'object') throw new TransferSeedError(`${where}: not an object`);
    if (!Number.isSafeInteger(raw.id) || raw.id <= 0) throw new TransferSeedError(`${where}: id must be a positive integer`);
    if (this._byId.has(raw.id)) throw new TransferSeedError(`duplicate transfer id ${raw.id}`);
    const sender = this.accounts.byId(raw.sender_id);
    const receiver = this.accounts.byId(raw.receiver_id);
    if (!sender || !receiver) throw new TransferSeedError(`${where}: unknown sender or receiver`);
    if (sender === receiver) throw new TransferSeedError(`${where}: sender and receiver are the same account`);
    const { cents, error } = parseAmount(raw.amount);
    if (error) throw new TransferSeedError(`${where}: amount: ${error}`);
    if (!STATUSES.includes(raw.status)) throw new TransferSeedError(`${where}: status must be one of ${STATUSES.join(', ')}`);
    const created = typeof raw.created_at === 'string' ? raw.created_at : this._now().toISOString();
    this._byId.set(raw.id, {
      id: raw.id,
      senderId: sender.id,
      receiverId: receiver.id,
      cents,
      status: raw.status,
      createdAt: created,
      updatedAt: created,
    });
  }

  /** Hundredths of a point held in pending transfers. */
  pendingCents() {
    let sum = 0;
    for (const t of this._byId.values()) if (t.status === PENDING) sum += t.cents;
    return sum;
  }

  get(id) {
    return this._byId.get(id);
  }

  /** The account behind a request's user id, or a refusal answer. */
  _actor(userId) {
    const account = this.accounts.byId(userId);
    if (!account) return { refusal: { status: false, message: MSG.userNotFound } };
    if (account.status !== ACTIVE) return { refusal: { status: false, message: MSG.blocked } };
    return { account };
  }

  /**
   * POST transferAmount: { user_id, receiver_username, amount, password }.
   * The PIN is checked before anything about the receiver or the balance is
   * revealed, so a caller without the PIN learns nothing from the answer.
   */
  async send(body) {
    const { user_id: userId, receiver_username: receiverName, amount, password: pin } = body || {};
    const actor = this._actor(userId);
    if (actor.refusal) return actor.refusal;
    if (typeof receiverName !== 'string' || receiverName.trim() === '') return { status: false, message: MSG.noReceiverName };
    const parsed = parseAmount(amount);
    if (parsed.error) return { status: false, message: parsed.error };
    if (typeof pin !== 'string' || pin === '') return { status: false, message: MSG.noPin };

    const pinOk = await this.accounts.verifyPin(actor.account.id, pin);
    // Everything from here on runs without awaiting, so no other request can
    // spend the same points between the balance check and the debit.
    const sender = actor.account;
    if (!pinOk) {
      this._log(`transfer refused for ${sender.username}: ${MSG.badPin}`);
      return { status: false, message: MSG.badPin };
    }
    const receiver = this.accounts.byUsername(receiverName.trim());
    if (!receiver) return { status: false, message: MSG.noReceiver };
    if (receiver === sender) return { status: false, message: MSG.self };
    if (receiver.status !== ACTIVE) return { status: false, message: MSG.receiverBlocked };
    if (!this.accounts.debit(sender, parsed.cents)) return { status: false, message: MSG.short };

    const now = this._now().toISOString();
    const transfer = {
      id: this._nextId++,
      senderId: sender.id,
      receiverId: receiver.id,
      cents: parsed.cents,
      status: PENDING,
      createdAt: now,
      updatedAt: now,
    };
    this._byId.set(transfer.id, transfer);
    this._log(`transfer #${transfer.id}: ${sender.username} -> ${receiver.username} ${formatCents(transfer.cents)} pending`);
    return { status: true, message: MSG.sent, transfer_id: transfer.id };
  }

  _name(id) {
    const a = this.accounts.byId(id);
    return a ? a.username : '';
  }

  // Accepted transfers are finished business and leave both lists: the
  // client shows every status other than pending as "Reject", so listing an
  // accepted transfer would tell the player it was refused.
  _listed(filter) {
    return [...this._byId.values()]
      .filter((t) => t.status !== ACCEPTED && filter(t))
      .sort((a, b) => b.id - a.id)
      .slice(0, LIST_LIMIT);
  }

  /** GET recieverTransferAmountList: transfers sent to the player. */
  receivedList(userId) {
    const account = this.accounts.byId(userId);
    if (!account) return { status: false, message: MSG.userNotFound };
    return {
      status: true,
      message: MSG.listed,
      transfers: this._listed((t) => t.receiverId === account.id).map((t) => ({
        transfer_id: t.id,
        amount: formatCents(t.cents),
        status: t.status,
        created_at: t.createdAt,
        sender_username: this._name(t.senderId),
        receiver_username: account.username,
      })),
    };
  }

  /** GET senderTransferList: transfers the player sent. */
  sentList(userId) {
    const account = this.accounts.byId(userId);
    if (!account) return { status: false, message: MSG.userNotFound };
    return {
      status: true,
      message: MSG.listed,
      transfers: this._listed((t) => t.senderId === account.id).map((t) => ({
        transfer_id: t.id,
        amount: formatCents(t.cents),
        status: t.status,
        receiver_username: this._name(t.receiverId),
        created_at: t.createdAt,
      })),
    };
  }

  /**
   * Settles the pending transfers among `ids` that `mayAct` allows, each with
   * `apply`. Ids that are malformed, unknown, not the player's or no longer
   * pending are skipped (a "Select All" over a list that also shows refused
   * transfers sends those ids too), and the message says so.
   */
  _settle(body, mayAct, apply, doneMessage, verb) {
    const { user_id: userId, transfer_ids: rawIds } = body || {};
    const actor = this._actor(userId);
    if (actor.refusal) return actor.refusal;
    if (!Array.isArray(rawIds) || rawIds.length === 0) return { status: false, message: MSG.noneSelected };
    const asked = [...new Set(rawIds.map(parseId))];
    const now = this._now().toISOString();
    let done = 0;
    for (const id of asked) {
      const t = id === null ? undefined : this._byId.get(id);
      if (!t || t.status !== PENDING || !mayAct(t, actor.account)) continue;
      apply(t);
      t.updatedAt = now;
      done += 1;
      this._log(`transfer #${t.id} ${verb} by ${actor.account.username}`);
    }
    if (done === 0) return { status: false, message: MSG.nothingPending };
    const skipped = asked.length - done;
    return {
      status: true,
      message: skipped === 0 ? doneMessage : `${doneMessage} (${done} of ${asked.length} selected; the others are not pending)`,
    };
  }

  _returnToSender(t, status) {
    this.accounts.credit(this.accounts.byId(t.senderId), t.cents);
    t.status = status;
  }

  /** POST recieve_reject_amount: { user_id, transfer_ids, action (1 accept, 0 reject) }. */
  receiveOrReject(body) {
    const action = parseAction((body || {}).action);
    if (action === null) {
      const actor = this._actor((body || {}).user_id);
      return actor.refusal || { status: false, message: MSG.badAction };
    }
    const isReceiver = (t, account) => t.receiverId === account.id;
    if (action === 1) {
      return this._settle(
        body,
        isReceiver,
        (t) => {
          this.accounts.credit(this.accounts.byId(t.receiverId), t.cents);
          t.status = ACCEPTED;
        },
        MSG.accepted,
        'accepted',
      );
    }
    return this._settle(body, isReceiver, (t) => this._returnToSender(t, REJECTED), MSG.rejected, 'rejected');
  }

  /** POST cancelTransferBySender: { user_id, transfer_ids }. */
  cancelBySender(body) {
    return this._settle(
      body,
      (t, account) => t.senderId === account.id,
      (t) => this._returnToSender(t, CANCELLED),
      MSG.cancelled,
      'cancelled',
    );
  }
}

module.exports = { TransferBook, TransferSeedError, MSG, PENDING, ACCEPTED, REJECTED, CANCELLED };

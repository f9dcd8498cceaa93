'use strict';

// The Socket.IO side: timer broadcasts and the single-device check.

const DEVICE_EVENT = 'getDeviceId';

function userRoom(id) {
  return `user:${id}`;
}

/** Accepts the payload as an object or as JSON text of an object. */
function payloadObject(payload) {
  if (typeof payload === 'string') {
    try {
      payload = JSON.parse(payload);
    } catch {
      return null;
    }
  }
  return payload !== null && typeof payload === 'object' && !Array.isArray(payload) ? payload : null;
}

/**
 * Wires the round engines and the device check onto a Socket.IO server.
 *
 * Ticks go to every connected socket as JSON text, whatever the socket asked
 * for: the clients filter by event name.
 *
 * Device check: a socket emits "getDeviceId" with { user_id }. It is answered
 * on the same event with { device_id } when the account exists and has been
 * bound by a login since the server started, and with {} otherwise (no
 * device_id, which the client treats as "nothing to do"). The socket then
 * watches that account: each later login from another device pushes the new
 * { device_id } to it. A socket watches one account at a time, the last one
 * it asked about.
 */
function attachLive(io, { accounts, engines, log = () => {} }) {
  for (const engine of engines) {
    engine.on('tick', ({ event, timerBetTime, timerStatus }) => {
      io.emit(event, JSON.stringify({ timerBetTime, timerStatus }));
    });
  }

  const onBound = ({ id, deviceId }) => {
    io.to(userRoom(id)).emit(DEVICE_EVENT, { device_id: deviceId });
  };
  accounts.on('deviceBound', onBound);

  io.on('connection', (socket) => {
    socket.on(DEVICE_EVENT, (payload) => {
      const req = payloadObject(payload);
      const account = req ? accounts.byId(req.user_id) : undefined;
      if (socket.data.watching !== undefined) socket.leave(userRoom(socket.data.watching));
      socket.data.watching = undefined;
      if (!account) {
        socket.emit(DEVICE_EVENT, {});
        return;
      }
      socket.data.watching = account.id;
      socket.join(userRoom(account.id));
      socket.emit(DEVICE_EVENT, account.device_id ? { device_id: account.device_id } : {});
    });
    socket.on('error', (err) => log(`socket ${socket.id}: ${err.message}`));
  });

  return () => accounts.off('deviceBound', onBound);
}

module.exports = { attachLive, DEVICE_EVENT };

// SPDX-License-Identifier: GPL-3.0-or-later
// Writes one line to the shell's standard error for each notification and each modal dialog
// the shell shows, so that the tests can tell what reached the child's screen even when the
// shell keeps a banner back over a full-screen window.
const Main = imports.ui.main;
const ModalDialog = imports.ui.modalDialog;

class Watch {
  enable() {
    this._sources = [];
    this._added = Main.messageTray.connect('source-added', (tray, source) => {
      const id = source.connect('notification-added', (s, notification) => {
        log(`pimbo-watch: notification from "${source.title}": "${notification.title}"`);
      });
      this._sources.push([source, id]);
    });
    this._open = ModalDialog.ModalDialog.prototype.open;
    const open = this._open;
    // A dialog takes keys only once its opening animation has ended.
    ModalDialog.ModalDialog.prototype.open = function (...args) {
      const id = this.connect('opened', () => {
        this.disconnect(id);
        log('pimbo-watch: modal dialog opened');
      });
      return open.apply(this, args);
    };
  }

  disable() {
    Main.messageTray.disconnect(this._added);
    for (const [source, id] of this._sources)
      source.disconnect(id);
    ModalDialog.ModalDialog.prototype.open = this._open;
  }
}

function init() {
  return new Watch();
}

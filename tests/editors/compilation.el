;; SPDX-License-Identifier: Apache-2.0
;; Copyright 2026 The libvesk_camprofiles Authors

;; Emacs' M-x compile reading the checker's output with the gnu entry of
;; compilation-error-regexp-alist, as a build log is read: prints each
;; location it finds as FILE:LINE:COLUMN:TYPE (2 error, 1 warning, 0 info).
(require 'compile)
(let ((output (car command-line-args-left)))
  (with-temp-buffer
    (insert-file-contents output)
    (compilation-mode)
    (setq-local compilation-error-regexp-alist (quote (gnu)))
    ;; Columns are characters, as docs/editors.md tells Emacs users to read them.
    (setq-local compilation-error-screen-columns nil)
    (compilation--ensure-parse (point-max))
    (goto-char (point-min))
    (let (next)
      (while (setq next (next-single-property-change (point) 'compilation-message))
        (goto-char next)
        (let ((message (get-text-property (point) 'compilation-message)))
          (when message
            (let ((loc (compilation--message->loc message)))
              (princ (format "%s:%d:%d:%d\n" (caar (compilation--loc->file-struct loc))
                             (compilation--loc->line loc) (compilation--loc->col loc)
                             (compilation--message->type message))))))
        (goto-char (or (next-single-property-change (point) 'compilation-message)
                       (point-max)))))))

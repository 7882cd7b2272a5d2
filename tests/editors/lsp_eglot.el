;; SPDX-License-Identifier: Apache-2.0
;; Copyright 2026 The libvesk_camprofiles Authors

;;; lsp_eglot.el --- batch Emacs with eglot on vesk-camprofiles-check --lsp
;; emacs --batch -q -l lsp_eglot.el CHECKER FILE: opens FILE in nxml-mode
;; with eglot, as docs/editors.md sets it up, waits for flymake's diagnostics and
;; prints each as LINE:CHARACTER:TYPE:CODE, the character counted from 0 in
;; Emacs' own characters; then completes an element typed after '<' and
;; prints its line.
(require 'package)
(package-initialize)
(require 'eglot)
(require 'nxml-mode)
(require 'flymake)

(let* ((checker (pop command-line-args-left))
       (file (pop command-line-args-left)))
  (add-to-list 'eglot-server-programs `(nxml-mode . (,checker "--lsp")))
  (find-file file)
  (unless (eq major-mode 'nxml-mode) (error "not in nxml-mode but %s" major-mode))
  (apply #'eglot--connect (eglot--guess-contact))
  (with-timeout (20 (error "no diagnostics from flymake"))
    (while (null (flymake-diagnostics))
      (accept-process-output nil 0.05)))
  (dolist (diagnostic (sort (flymake-diagnostics)
                            (lambda (a b) (< (flymake-diagnostic-beg a)
                                             (flymake-diagnostic-beg b)))))
    (let* ((beg (flymake-diagnostic-beg diagnostic))
           (text (flymake-diagnostic-text diagnostic))
           (code (and (string-match "\\[\\([^]]+\\)\\]" text) (match-string 1 text))))
      (save-excursion
        (goto-char beg)
        (princ (format "%d:%d:%s:%s\n" (line-number-at-pos) (- beg (line-beginning-position))
                       (flymake-diagnostic-type diagnostic) code)))))
  ;; An element typed after '<': nxml-mode takes '<' into the word, so
  ;; eglot must find "<Pa" in what the server offers.
  (goto-char (point-min))
  (search-forward "</CamProfiles>")
  (goto-char (match-beginning 0))
  (insert "<Pa")
  (save-excursion (insert "\n"))
  ;; eglot's own category takes flex first, which "<EvictedPackage" matches
  ;; too; with basic alone, one item is left, and completion makes it.
  (let ((completion-category-overrides '((eglot (styles basic)))))
    (completion-at-point))
  (princ (format "completion: %s\n"
                 (buffer-substring-no-properties (line-beginning-position) (line-end-position))))
  (let ((server (eglot-current-server)))
    (when server (eglot-shutdown server))))

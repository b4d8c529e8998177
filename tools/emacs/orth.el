;;; orth.el --- Spelling with the Orth checker in ispell and flyspell  -*- lexical-binding: t -*-

;; Keywords: wp, spelling

;;; Commentary:

;; Makes the Orth checker the program behind M-x ispell, ispell-word,
;; flyspell-mode and flyspell-buffer.  All a user does is
;;
;;     (require 'orth)
;;
;; The program is `orth-program' (the orth command on the PATH by
;; default); its dictionary entry `orth-dictionary' reads words as runs of
;; letters of any alphabet ([[:alpha:]]) with apostrophes (' and ’)
;; inside, and speaks UTF-8 with the program, so that accented words such as
;; café or naïve are checked and replaced whole.  A personal dictionary set
;; in `ispell-personal-dictionary' becomes Orth's personal lexicon (-p).
;; Every dictionary the installation bundles (\"orth dicts\") gets an entry,
;; so that M-x ispell-change-dictionary offers de_DE, fr_FR ... as well.

;;; Code:

(require 'ispell)

(defgroup orth nil
  "Spelling with the Orth checker."
  :group 'ispell
  :prefix "orth-")

(defcustom orth-program (or (executable-find "orth") "orth")
  "The orth program that ispell and flyspell start."
  :type 'string
  :group 'orth)

(defcustom orth-dictionary "en_US"
  "The dictionary to check with: a lexicon of the Orth installation.
The program is started with -d and this name."
  :type 'string
  :group 'orth)

(defun orth-dictionary-entry (name)
  "The ispell dictionary entry of the Orth dictionary NAME."
  (list name
        "[[:alpha:]]"          ; letters of a word
        "[^[:alpha:]]"         ; everything else
        "['’]"                 ; apostrophes, inside words only
        t                      ; a word may hold several of them
        (list "-d" name)
        nil                    ; no extended character mode
        'utf-8))

(defun orth-bundled-dictionaries ()
  "The names of the dictionaries the Orth installation bundles, as
\"orth dicts\" lists them, or nil when the program cannot tell."
  (with-temp-buffer
    (when (eq 0 (ignore-errors (call-process orth-program nil '(t nil) nil "dicts")))
      (let (names)
        (goto-char (point-min))
        (while (re-search-forward "^\\([^ \n]+\\) " nil t)
          (push (match-string 1) names))
        (nreverse names)))))

(defun orth-setup ()
  "Make Orth the spelling checker of ispell and flyspell, with an entry for
each bundled dictionary, so that `ispell-change-dictionary' offers them."
  (let ((names (orth-bundled-dictionaries))
        (alist (copy-sequence ispell-local-dictionary-alist)))
    (unless (member orth-dictionary names)
      (push orth-dictionary names))
    (dolist (name names)
      (setq alist (assoc-delete-all name alist)))
    (setq ispell-local-dictionary-alist
          (append (mapcar #'orth-dictionary-entry names) alist)))
  (setq ispell-program-name orth-program)
  (setq ispell-dictionary orth-dictionary)
  (when (fboundp 'ispell-set-spellchecker-params)
    (ispell-set-spellchecker-params)))

(orth-setup)

(provide 'orth)

;;; orth.el ends here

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

(defun orth-setup ()
  "Make Orth the spelling checker of ispell and flyspell."
  (setq ispell-local-dictionary-alist
        (cons (orth-dictionary-entry orth-dictionary)
              (assoc-delete-all orth-dictionary
                                (copy-sequence ispell-local-dictionary-alist))))
  (setq ispell-program-name orth-program)
  (setq ispell-dictionary orth-dictionary)
  (when (fboundp 'ispell-set-spellchecker-params)
    (ispell-set-spellchecker-params)))

(orth-setup)

(provide 'orth)

;;; orth.el ends here

;;; orth-emacs-test.el --- orth.el in Emacs: flyspell and ispell-word on accented text  -*- lexical-binding: t -*-

;; Run with the installed orth first on the PATH and orth.el on the load
;; path:  emacs --batch -L DIR -l orth-emacs-test.el -f ert-run-tests-batch-and-exit

(require 'ert)
(require 'cl-lib)
(require 'orth)
(require 'flyspell)

(defconst orth-test-text
  "A café in a château: the blasé attaché wrote a clichéd wrold, attachè.\n"
  "Accented words of the bundled lexicon, and two misspellings.")

(defun orth-test-flagged ()
  "The words that flyspell marks in the current buffer, in order."
  (let (marks)
    (dolist (overlay (overlays-in (point-min) (point-max)))
      (when (flyspell-overlay-p overlay)
        (push (cons (overlay-start overlay)
                    (buffer-substring-no-properties (overlay-start overlay)
                                                    (overlay-end overlay)))
              marks)))
    (mapcar #'cdr (sort marks (lambda (a b) (< (car a) (car b)))))))

(ert-deftest orth-starts-with-its-dictionary ()
  (should (equal ispell-program-name orth-program))
  (should (equal ispell-dictionary "en_US"))
  (with-temp-buffer
    (insert "café")
    (ispell-init-process)
    (let ((command (process-command ispell-process)))
      (should (string-match-p "orth\\'" (car command)))
      (should (member "-a" command))
      (should (equal (cadr (member "-d" command)) "en_US")))))

(ert-deftest orth-offers-every-bundled-dictionary ()
  (let ((offered (mapcar #'car ispell-local-dictionary-alist))
        (bundled (orth-bundled-dictionaries)))
    (should (member "en_US" bundled))
    (dolist (name bundled)
      (should (member name offered))
      (should (member name (ispell-valid-dictionary-list))))
    (when (member "de_DE" bundled)
      (with-temp-buffer
        (ispell-change-dictionary "de_DE")
        (unwind-protect
            (progn
              (ispell-init-process)
              (should (equal (cadr (member "-d" (process-command ispell-process)))
                             "de_DE")))
          (ispell-kill-ispell t)
          (ispell-change-dictionary "en_US"))))))

(ert-deftest orth-flyspell-marks-only-the-misspelled-words ()
  (with-temp-buffer
    (insert orth-test-text)
    (text-mode)
    (flyspell-mode 1)
    (flyspell-buffer)
    (should (equal (orth-test-flagged) '("wrold" "attachè")))))

(ert-deftest orth-ispell-word-replaces-accented-words-whole ()
  (with-temp-buffer
    (insert orth-test-text)
    (text-mode)
    (let (asked)
      ;; Instead of the interactive menu: take the first suggestion.
      (cl-letf (((symbol-function 'ispell-command-loop)
                 (lambda (miss _guess word _start _end)
                   (push (cons word miss) asked)
                   (car miss))))
        ;; A correct accented word is left as it is.
        (goto-char (point-min))
        (search-forward "chât")
        (ispell-word)
        (should (null asked))
        (should (equal (buffer-string) orth-test-text))
        ;; A misspelled one is asked about whole, and replaced whole.
        (search-forward "attach" nil nil 2)
        (ispell-word)
        (should (equal (caar asked) "attachè"))
        (should (member "attaché" (cdar asked)))
        (should (equal (buffer-string)
                       "A café in a château: the blasé attaché wrote a clichéd wrold, attaché.\n"))))))

(ert-deftest orth-personal-dictionary-takes-inserted-words ()
  (let* ((personal (make-temp-file "orth-personal"))
         (ispell-personal-dictionary personal))
    (delete-file personal)
    (unwind-protect
        (with-temp-buffer
          (insert "zyxomatic")
          (ispell-kill-ispell t)
          (ispell-internal-change-dictionary)
          (ispell-init-process)
          (should (equal (cadr (member "-p" (process-command ispell-process)))
                         (expand-file-name personal)))
          ;; What the menu's "insert" does: the word goes to the personal
          ;; dictionary, saved at once.
          (ispell-send-string "*zyxomatic\n")
          (ispell-send-string "#\n")
          (flyspell-mode 1)
          (flyspell-buffer)
          (should (null (orth-test-flagged)))
          (should (string-match-p "zyxomatic"
                                  (with-temp-buffer
                                    (insert-file-contents personal)
                                    (buffer-string)))))
      (ispell-kill-ispell t)
      (when (file-exists-p personal) (delete-file personal)))))

;; Emacs tells the checker that a buffer is TeX ('+'), and Orth passes over
;; the commands, their non-text arguments, math and comments.
(ert-deftest orth-ispell-buffer-in-latex-mode-asks-only-about-the-prose ()
  (with-temp-buffer
    (insert-file-contents (expand-file-name "tests/data/cli/modes/article.tex"))
    (latex-mode)
    (let (asked)
      ;; Instead of the interactive menu: note the word and accept it.
      (cl-letf (((symbol-function 'ispell-command-loop)
                 (lambda (_miss _guess word _start _end)
                   (push word asked)
                   0)))
        (ispell-buffer))
      (should (equal (nreverse asked) '("recieve" "averge" "apendix" "Teh"))))))

;;; orth-emacs-test.el ends here

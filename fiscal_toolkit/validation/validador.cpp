/*
 * Validates Brazilian document numbers, postal codes and e-mail addresses, and formats numbers for
 * display. Validar normalises the text, hands it to the routine for TipoDocto and treats an empty
 * msgErro_ afterwards as success; a failure goes out through the callback and then as an exception
 * or false. The routines share doctoValidado_, which zero filling may change, digitoCalculado_,
 * and the modulo_ calculator, which has to be reset before use because its settings persist.
 * Formatar works on doctoValidado_, so after a validation it sees the filled number. The free
 * formatting functions lay out the text without checking its digits.
 */
#include "fiscal_toolkit/validation/validador.h"

#include "fiscal_toolkit/xml/chave_acesso.h"

#include "fiscal_toolkit/util/vorq_util.h"

#include <arpa/inet.h>
#include <cmath>
#include <sys/socket.h>

namespace vorq {

using namespace VorqUtil;

namespace {

// Searched with contains after the text is known to have eleven digits. The dots between the runs
// keep such a text from matching across two of them.
const QString kRepetidos = QStringLiteral(
    "11111111111.22222222222.33333333333.44444444444.55555555555.66666666666.77777777777.88888888888."
    "99999999999.00000000000");

const QString kUFs = QStringLiteral(",AC,AL,AP,AM,BA,CE,DF,ES,GO,MA,MT,MS,MG,PA,PB,PR,PE,PI,RJ,RN,RS,RO,RR,SC,SP,SE,TO,EX,");

QString nomeTipo(TVorqValTipoDocto t)
{
    switch (t) {
    case docCPF: return QStringLiteral("CPF");
    case docCNPJ: return QStringLiteral("CNPJ");
    case docUF: return QStringLiteral("UF");
    case docInscEst: return QStringLiteral("Inscrição Estadual");
    case docNumCheque: return QStringLiteral("Número de Cheque");
    case docPIS: return QStringLiteral("PIS");
    case docCEP: return QStringLiteral("CEP");
    case docCartaoCredito: return QStringLiteral("Número de Cartão");
    case docSuframa: return QStringLiteral("SUFRAMA");
    case docGTIN: return QStringLiteral("GTIN");
    case docRenavam: return QStringLiteral("Renavam");
    case docEmail: return QStringLiteral("E-Mail");
    case docCNH: return QStringLiteral("Carteira Nacional de Habilitação");
    }
    return {};
}

bool digitos(const QString& s, int tamanho) { return s.size() == tamanho && EhNumero(s); }

int valor(QChar c) { return c.unicode() - '0'; }

bool letraOuDigitoAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The local part of an address: dot-separated runs of letters, digits and !#$%&'*+-/=?^_`{|}~,
// or a quoted string of printable ASCII (a quote or backslash inside escaped by a backslash).
bool emailLocalValido(QStringView l)
{
    // The size limits count characters; as the accepted ones are all ASCII, they are also the byte
    // counts of the standard.
    if (l.isEmpty() || l.size() > 64)
        return false;
    // The size test stops a lone quote from serving as both the opening and the closing one.
    if (l.size() >= 2 && l.front() == u'"' && l.back() == u'"') {
        for (qsizetype i = 1; i + 1 < l.size(); ++i) {
            const char16_t c = l[i].unicode();
            if (c < 0x20 || c > 0x7E)
                return false;
            if (c == u'\\') {
                // A backslash needs a character after it that is not the closing quote. In "a\"
                // the backslash is the last inner character, so i + 2 reaches the size and the
                // text is refused.
                if (i + 2 >= l.size() || l[i + 1].unicode() < 0x20 || l[i + 1].unicode() > 0x7E)
                    return false;
                // Skips the escaped character, so that an escaped quote is not taken for a bare
                // one on the next turn.
                ++i;
            } else if (c == u'"') {
                return false;
            }
        }
        return true;
    }
    static const QStringView kSimbolos = u"!#$%&'*+-/=?^_`{|}~";
    // True at the start and right after a dot, when the current run is still empty. This one flag
    // catches a leading dot, two dots together and a trailing dot.
    bool inicioDeRun = true;
    for (const QChar ch : l) {
        const char16_t c = ch.unicode();
        if (c == u'.') {
            if (inicioDeRun)
                return false; // leading dot or ".."
            inicioDeRun = true;
            continue;
        }
        if (!letraOuDigitoAscii(c) && !kSimbolos.contains(ch))
            return false;
        inicioDeRun = false;
    }
    return !inicioDeRun; // no trailing dot
}

bool emailDominioValido(QStringView d)
{
    if (d.isEmpty() || d.size() > 255)
        return false;
    // One character cannot be both brackets, so the size is at least 2 here and the inner length
    // is never negative.
    if (d.front() == u'[' && d.back() == u']') {
        // an address literal: [192.0.2.1] or [IPv6:2001:db8::1]
        QStringView a = d.sliced(1, d.size() - 2);
        int familia = AF_INET;
        if (a.startsWith(u"IPv6:")) {
            familia = AF_INET6;
            a = a.sliced(5);
        }
        // Sixteen bytes hold an IPv6 address, the larger of the two families.
        unsigned char buf[16];
        // inet_pton reads up to the first null character, so one inside the text would hide
        // whatever follows it; hence the test beforehand. Only a result of 1 means a well-formed
        // address.
        return !a.contains(QChar(0)) && inet_pton(familia, a.toLatin1().constData(), buf) == 1;
    }
    // host-name labels of letters, digits and inner hyphens, at least two of them
    const QList<QStringView> rotulos = d.split(u'.');
    if (rotulos.size() < 2)
        return false;
    for (const QStringView r : rotulos) {
        // split keeps empty parts, so "a..com" and a trailing dot both produce an empty label and
        // fail here.
        if (r.isEmpty() || r.size() > 63 || r.front() == u'-' || r.back() == u'-')
            return false;
        for (const QChar c : r)
            if (!letraOuDigitoAscii(c.unicode()) && c != u'-')
                return false;
    }
    return true;
}

} // namespace

// Setting the same text again keeps the last result. A new text discards it and leaves a message
// saying that validation has not run, so MsgErro is not empty until Validar succeeds.
void TVorqValidador::setDocumento(const QString& Valor)
{
    if (Valor == documento_)
        return;
    documento_ = Valor;
    msgErro_ = QStringLiteral("Função Validar não foi chamada");
    digitoCalculado_.clear();
    doctoValidado_ = normalizar();
}

QString TVorqValidador::normalizar() const
{
    // An address keeps its punctuation and case: IgnorarChar is meant for number separators and
    // could remove characters that belong to it.
    if (TipoDocto == docEmail)
        return documento_.trimmed();
    QString r;
    for (QChar c : documento_)
        if (!IgnorarChar.contains(c))
            r += c;
    // A CNPJ's letters are capitals: one written in lower case is refused, never read as another.
    return TipoDocto == docCNPJ ? r.trimmed() : r.toUpper().trimmed();
}

// Empty when the option is off, so the message does not reveal the right digit. digitoCalculado_
// has to be set before the call.
QString TVorqValidador::sufixo(const QString& texto) const
{
    return ExibeDigitoCorreto ? texto + digitoCalculado_ : QString();
}

bool TVorqValidador::Validar()
{
    msgErro_.clear();
    digitoCalculado_.clear();
    // Normalised again because TipoDocto or IgnorarChar may have changed since the document was
    // set, and because an earlier run may have filled the text with zeros.
    doctoValidado_ = normalizar();
    if (doctoValidado_.isEmpty()) {
        // An allowed empty document returns at once, with no message and no callback.
        if (PermiteVazio)
            return true;
        msgErro_ = nomeTipo(TipoDocto) + QStringLiteral(" não pode ser vazio.");
    } else {
        switch (TipoDocto) {
        case docCPF: validarCPF(); break;
        case docCNPJ: validarCNPJ(); break;
        case docUF: validarUF(doctoValidado_); break;
        case docInscEst: validarInscEst(); break;
        case docNumCheque: validarNumCheque(); break;
        case docPIS: validarPIS(); break;
        case docCEP: validarCEP(); break;
        case docCartaoCredito: validarCartaoCredito(); break;
        case docSuframa: validarSuframa(); break;
        case docGTIN: validarGTIN(); break;
        case docRenavam: validarRenavam(); break;
        case docEmail: validarEmail(); break;
        case docCNH: validarCNH(); break;
        }
    }
    msgErro_ = TextoNativo(msgErro_);
    if (msgErro_.isEmpty())
        return true;
    // The callback comes before the exception, so a handler receives the message in either mode.
    // msgErro_ keeps it after the throw.
    if (OnMsgErro)
        OnMsgErro(msgErro_);
    if (RaiseExcept)
        throw EVorqValidador(msgErro_);
    return false;
}

void TVorqValidador::validarCPF()
{
    // A reference to the member, so the zeros filled in below remain for the caller and for
    // Formatar.
    QString& d = doctoValidado_;
    if (AjustarTamanho)
        d = CompletarEsquerda(d, 11, QLatin1Char('0'));
    if (!digitos(d, 11)) {
        msgErro_ = QStringLiteral("CPF deve ter 11 dígitos. (Apenas números)");
        return;
    }
    // Repeated digits satisfy the arithmetic and must be refused by list. Eleven 1s give sums of
    // 54 and 65, both with remainder 10, so both check digits come out as 1.
    if (kRepetidos.contains(d)) {
        msgErro_ = QStringLiteral("CPF inválido !");
        return;
    }
    modulo_.CalculoPadrao();
    // The second digit weighs ten digits with 2 to 11. With the default end of 9 the weights would
    // start over too early.
    modulo_.MultiplicadorFinal = 11;
    modulo_.Documento = d.left(9);
    modulo_.Calcular();
    const QString dv1 = QString::number(modulo_.DigitoFinal());
    // Uses the computed first digit, not the typed one, so digitoCalculado_ is the right pair even
    // when the first typed digit is wrong. For 123456789 the sums are 210 and 255, remainders 1
    // and 2, giving "09".
    modulo_.Documento = d.left(9) + dv1;
    modulo_.Calcular();
    digitoCalculado_ = dv1 + QString::number(modulo_.DigitoFinal());
    if (digitoCalculado_ != d.right(2))
        msgErro_ = QStringLiteral("CPF inválido.") + sufixo(QStringLiteral(".. Dígito calculado: "));
}

void TVorqValidador::validarCNPJ()
{
    QString& d = doctoValidado_;
    if (AjustarTamanho)
        d = CompletarEsquerda(d, 14, QLatin1Char('0'));
    // Letters are written in capitals only: a lower-case one is not of a CNPJ (see normalizar).
    const bool letras = !EhNumero(d);
    // Computed only for 14 characters, since first(12) requires at least twelve. The empty result
    // otherwise makes a text with letters fail the next test.
    const QString dv = d.size() == 14 ? DigitosVerificadoresCNPJ(QStringView(d).first(12)) : QString();
    // Digits alone need only the right length. With letters the check digits must also have been
    // computable, and the last two places must be numeric.
    if (!digitos(d, 14) && !(letras && !dv.isEmpty() && EhNumero(d.right(2)))) {
        msgErro_ = letras ? QStringLiteral("CNPJ deve ter 14 caracteres: 12 letras maiúsculas ou números e 2 dígitos "
                                           "verificadores.")
                          : QStringLiteral("CNPJ deve ter 14 dígitos. (Apenas números)");
        return;
    }
    // With AjustarTamanho a single "0" is filled up to this value, so it is refused explicitly.
    if (d == QString(14, QLatin1Char('0'))) {
        msgErro_ = QStringLiteral("CNPJ inválido.");
        return;
    }
    digitoCalculado_ = dv;
    if (digitoCalculado_ != d.right(2))
        msgErro_ = QStringLiteral("CNPJ inválido.") + sufixo(QStringLiteral(".. Digito calculado: "));
}

// Takes the state as a parameter because the CEP check also runs it on Complemento. It only writes
// msgErro_ on failure, and the caller looks there for the outcome.
void TVorqValidador::validarUF(const QString& uf)
{
    if (uf.isEmpty() || uf.contains(QLatin1Char(',')) || !kUFs.contains(QLatin1Char(',') + uf + QLatin1Char(',')))
        msgErro_ = QStringLiteral("UF inválido: ") + uf;
}

void TVorqValidador::validarInscEst()
{
    // Complemento carries the state. Zeros added during this check go into a local copy, so
    // doctoValidado_ keeps the registration as normalised.
    msgErro_ = ValidarInscricaoEstadual(doctoValidado_, Complemento, AjustarTamanho, ExibeDigitoCorreto,
                                        &digitoCalculado_);
}

void TVorqValidador::validarNumCheque()
{
    const QString& d = doctoValidado_;
    if (!EhNumero(d)) {
        msgErro_ = QStringLiteral("Digite apenas os números do Cheque");
        return;
    }
    modulo_.CalculoPadrao();
    // Validar has already dealt with an empty text, so there is at least one character and the
    // length here is not negative. For 1234560 the body 123456 sums to 77, remainder 0, digit 0.
    modulo_.Documento = d.left(d.size() - 1);
    modulo_.Calcular();
    digitoCalculado_ = QString::number(modulo_.DigitoFinal());
    if (digitoCalculado_ != d.right(1))
        msgErro_ = QStringLiteral("Número de Cheque inválido.") + sufixo(QStringLiteral(".. Dígito correto: "));
}

void TVorqValidador::validarPIS()
{
    QString& d = doctoValidado_;
    if (AjustarTamanho)
        d = CompletarEsquerda(d, 11, QLatin1Char('0'));
    if (!digitos(d, 11)) {
        msgErro_ = QStringLiteral("PIS deve ter 11 dígitos. (Apenas números)");
        return;
    }
    modulo_.CalculoPadrao();
    // With ten digits the cycle 2..9 starts over, so the weights from the left are 3, 2, 9, 8, 7,
    // 6, 5, 4, 3, 2.
    modulo_.FormulaDigito = frModulo10PIS;
    modulo_.Documento = d.left(10);
    modulo_.Calcular();
    digitoCalculado_ = QString::number(modulo_.DigitoFinal());
    if (digitoCalculado_ != d.right(1))
        msgErro_ = QStringLiteral("PIS inválido.") + sufixo(QStringLiteral(".. Dígito calculado: "));
}

void TVorqValidador::validarCEP()
{
    struct Faixa { const char* de; const char* ate; const char* uf; };
    static const Faixa faixas[] = {
        {"01000000", "19999999", "SP"}, {"20000000", "28999999", "RJ"}, {"29000000", "29999999", "ES"},
        {"30000000", "39999999", "MG"}, {"40000000", "48999999", "BA"}, {"49000000", "49999999", "SE"},
        {"50000000", "56999999", "PE"}, {"57000000", "57999999", "AL"}, {"58000000", "58999999", "PB"},
        {"59000000", "59999999", "RN"}, {"60000000", "63999999", "CE"}, {"64000000", "64999999", "PI"},
        {"65000000", "65999999", "MA"}, {"66000000", "68899999", "PA"}, {"68900000", "68999999", "AP"},
        {"69000000", "69299999", "AM"}, {"69300000", "69399999", "RR"}, {"69400000", "69899999", "AM"},
        {"69900000", "69999999", "AC"}, {"70000000", "72799999", "DF"}, {"72800000", "72999999", "GO"},
        {"73000000", "73699999", "DF"}, {"73700000", "76799999", "GO"}, {"76800000", "76999999", "RO"},
        {"77000000", "77999999", "TO"}, {"78000000", "78899999", "MT"}, {"79000000", "79999999", "MS"},
        {"80000000", "87999999", "PR"}, {"88000000", "89999999", "SC"}, {"90000000", "99999999", "RS"}};
    QString& d = doctoValidado_;
    if (AjustarTamanho)
        d = CompletarEsquerda(d.trimmed(), 8, QLatin1Char('0'));
    if (!digitos(d, 8)) {
        msgErro_ = QStringLiteral("CEP deve ter 8 dígitos. (Apenas números)");
        return;
    }
    const QString uf = Complemento.trimmed();
    if (!uf.isEmpty()) {
        // The state is checked first so that an unknown one gets its own message. EX passes this
        // check but has no range, so a CEP given with it is always refused.
        validarUF(uf);
        if (!msgErro_.isEmpty())
            return;
    }
    for (const Faixa& f : faixas) {
        // Comparing as text gives numeric order only because both sides have eight digits, which
        // was checked above. The search goes on after a range of another state, since AM, DF and
        // GO have two ranges.
        if (d >= QLatin1String(f.de) && d <= QLatin1String(f.ate) && (uf.isEmpty() || uf == QLatin1String(f.uf)))
            return;
    }
    msgErro_ = uf.isEmpty() ? QStringLiteral("CEP inválido !") : QStringLiteral("CEP inválido para ") + uf + QStringLiteral(" !");
}

void TVorqValidador::validarCartaoCredito()
{
    const QString& d = doctoValidado_;
    if (!EhNumero(d)) {
        msgErro_ = QStringLiteral("Cartão deve ter apenas Números");
        return;
    }
    int soma = 0;
    for (qsizetype i = 0; i + 1 < d.size(); ++i) {
        const int p = valor(d[i]) * (i % 2 == 0 ? 2 : 1);
        // Adds the two digits of the product: 8*2 = 16 counts as 7.
        soma += p / 10 + p % 10;
    }
    // The outer remainder turns 10 into 0 when the sum is already a multiple of ten; a sum of 43
    // gives 7.
    digitoCalculado_ = QString::number((10 - soma % 10) % 10);
    if (digitoCalculado_ != d.right(1))
        msgErro_ = QStringLiteral("Numero do Cartão Inválido.") + sufixo(QStringLiteral(".. Dígito calculado: "));
}

void TVorqValidador::validarSuframa()
{
    const QString& d = doctoValidado_;
    if (d.size() < 9 || !EhNumero(d)) {
        msgErro_ = QStringLiteral("Código SUFRAMA deve ter no mínimo 9 dígitos. (Apenas números)");
        return;
    }
    modulo_.CalculoPadrao();
    modulo_.Documento = d.left(8);
    modulo_.Calcular();
    digitoCalculado_ = QString::number(modulo_.DigitoFinal());
    // The check digit is the ninth character, not necessarily the last, as longer codes are
    // accepted.
    if (digitoCalculado_ != d.mid(8, 1))
        msgErro_ = QStringLiteral("Número SUFRAMA inválido.") + sufixo(QStringLiteral(" Dígito calculado: "));
}

void TVorqValidador::validarGTIN()
{
    const QString& d = doctoValidado_;
    if (!EhNumero(d)) {
        msgErro_ = QStringLiteral("Código GTIN inválido, o código GTIN deve conter somente números.");
        return;
    }
    if (d.size() != 8 && d.size() != 12 && d.size() != 13 && d.size() != 14) {
        msgErro_ = QStringLiteral("Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres.");
        return;
    }
    // Filling the body to 13 digits lines up the four lengths, so one weight pattern serves them
    // all and the last body digit gets weight 3. The added zeros contribute nothing.
    const QString corpo = CompletarEsquerda(d.left(d.size() - 1), 13, QLatin1Char('0'));
    int soma = 0;
    for (qsizetype i = 0; i < 13; ++i)
        soma += valor(corpo[i]) * ((i + 1) % 2 == 1 ? 3 : 1);
    // The distance to the next multiple of ten, or 0 when the sum is one. For 12345670 the body
    // sums to 60, and (60 + 9) / 10 * 10 - 60 = 0.
    const int digito = (soma + 9) / 10 * 10 - soma;
    digitoCalculado_ = QString::number(digito);
    if (digitoCalculado_ != d.right(1))
        msgErro_ = QStringLiteral("Código GTIN inválido.") + sufixo(QStringLiteral(" Dígito calculado: "));
}

void TVorqValidador::validarRenavam()
{
    QString& d = doctoValidado_;
    if (AjustarTamanho)
        d = CompletarEsquerda(d, 11, QLatin1Char('0'));
    if (!digitos(d, 11)) {
        msgErro_ = QStringLiteral("RENAVAM deve ter 11 dígitos. (Apenas números)");
        return;
    }
    static const int pesos[10] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int soma = 0;
    for (int i = 0; i < 10; ++i)
        soma += valor(d[i]) * pesos[i];
    // Multiplying by 10 before taking the remainder gives the same digit as 11 minus the
    // remainder: a sum of 156 leaves 2, and 1560 % 11 = 9. A remainder of 1 yields 10, which
    // becomes 0 below.
    int digito = (soma * 10) % 11;
    if (digito == 10)
        digito = 0;
    digitoCalculado_ = QString::number(digito);
    if (digitoCalculado_ != d.right(1))
        msgErro_ = QStringLiteral("RENAVAM inválido.") + sufixo(QStringLiteral(".. Dígito calculado: "));
}

void TVorqValidador::validarEmail()
{
    // On the text as set: surrounding blanks count as characters and make it invalid. The forms
    // mail servers take (RFC 5321): a local part of "atext" characters in dot-separated runs
    // ("joao+nfe", "o'neil") or in quotes; a domain of host-name labels with at least one dot,
    // or an address in brackets. ASCII only: accented addresses need servers that few offices
    // have.
    const QString& e = documento_;
    if (e.size() < 8) {
        msgErro_ = QStringLiteral("e-mail não pode conter menos do que 8 caracteres!");
        return;
    }
    // The last @ is the separator, because a quoted local part may contain others. The test for <=
    // 0 covers both a missing @ and an empty local part, before first and sliced are used.
    const qsizetype arroba = e.lastIndexOf(QLatin1Char('@'));
    if (arroba <= 0 || !emailLocalValido(QStringView(e).first(arroba))
        || !emailDominioValido(QStringView(e).sliced(arroba + 1)))
        msgErro_ = QStringLiteral("e-mail inválido!");
}

void TVorqValidador::validarCNH()
{
    const QString& d = doctoValidado_;
    if (!digitos(d, 11)) {
        msgErro_ = QStringLiteral("C.N.H. deve ter 11 dígitos. (Apenas números)");
        return;
    }
    if (kRepetidos.contains(d)) {
        msgErro_ = QStringLiteral("C.N.H. não deve conter números repetidos !");
        return;
    }
    int soma = 0;
    for (int i = 0; i < 9; ++i)
        soma += valor(d[i]) * (9 - i);
    const int r = soma % 11;
    const int dv1 = r >= 10 ? 0 : r;
    // When the first remainder is 10, the first digit becomes 0 and the second remainder is
    // lowered by 2 to make up for it.
    const int correcao = r == 10 ? -2 : 0;
    soma = 0;
    for (int i = 0; i < 9; ++i)
        soma += valor(d[i]) * (i + 1);
    int s = soma % 11 + correcao;
    // The order matters: a second remainder of 1 lowered to -1 first becomes 10, and only then
    // does the test below make it 0.
    if (s < 0)
        s += 11;
    if (s > 9)
        s = 0;
    digitoCalculado_ = QString::number(dv1) + QString::number(s);
    if (digitoCalculado_ != d.right(2))
        msgErro_ = QStringLiteral("C.N.H. Inválida !!");
}

// Types without a layout of their own return the normalised text unchanged.
QString TVorqValidador::Formatar() const
{
    const QString& d = doctoValidado_;
    switch (TipoDocto) {
    case docCPF: return FormatarCPF(d);
    case docCNPJ: return FormatarCNPJ(d);
    case docInscEst: return FormatarIE(d, Complemento);
    case docNumCheque: return FormatarNumCheque(d);
    case docPIS: return FormatarPIS(d);
    case docCEP: return FormatarCEP(d);
    default: return d;
    }
}

// ---- Free routines ---------------------------------------------------------------

QString MensagemValidacao(TVorqValTipoDocto TipoDocto, const QString& Documento, const QString& Complemento)
{
    TVorqValidador v;
    // The message is handed back as the result, so a failure must not throw. An empty result means
    // that the document is valid.
    v.RaiseExcept = false;
    v.PermiteVazio = false;
    v.TipoDocto = TipoDocto;
    v.Complemento = Complemento;
    v.setDocumento(Documento);
    return v.Validar() ? QString() : v.MsgErro();
}

QString MensagemValidacaoCPF(const QString& Documento) { return MensagemValidacao(docCPF, Documento); }
QString MensagemValidacaoCNPJ(const QString& Documento) { return MensagemValidacao(docCNPJ, Documento); }
QString MensagemValidacaoIE(const QString& IE, const QString& UF) { return MensagemValidacao(docInscEst, IE, UF); }

// Fills the asterisks from the right. Places left over on the left get 0 and surplus characters of
// the value are dropped: "123" in "**-**" gives "01-23".
QString PreencherMascara(const QString& Valor, const QString& Mascara)
{
    const QString v = Valor.trimmed();
    QString r = Mascara;
    qsizetype k = v.size() - 1;
    for (qsizetype i = r.size() - 1; i >= 0; --i) {
        if (r[i] != QLatin1Char('*'))
            continue;
        r[i] = k >= 0 ? v[k] : QLatin1Char('0');
        --k;
    }
    return r;
}

QString FormatarCPF(const QString& CPF)
{
    const QString d = CompletarEsquerda(SomenteDigitos(CPF), 11, QLatin1Char('0'));
    return d.mid(0, 3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char('.') + d.mid(6, 3) + QLatin1Char('-') + d.mid(9, 2);
}

QString FormatarCNPJ(const QString& CNPJ)
{
    const QString d = CompletarEsquerda(FiltrarCNPJ(CNPJ), 14, QLatin1Char('0'));
    return d.mid(0, 2) + QLatin1Char('.') + d.mid(2, 3) + QLatin1Char('.') + d.mid(5, 3) + QLatin1Char('/') +
           d.mid(8, 4) + QLatin1Char('-') + d.mid(12, 2);
}

QString FormatarCNPJouCPF(const QString& Documento)
{
    const QString d = FiltrarCNPJ(Documento);
    // Without this test an empty text would come out as a CPF made of zeros.
    if (d.isEmpty())
        return {};
    return d.size() == 14 ? FormatarCNPJ(d) : FormatarCPF(d);
}

QString FormatarFone(const QString& Fone, const QString& DDDPadrao)
{
    const QString digitados = SomenteDigitos(Fone);
    QString n = RemoverZerosEsquerda(digitados);
    if (n.isEmpty() || n == QLatin1String("0"))
        return {};
    // Up to nine digits means that no area code was given, so the first two characters of the
    // default are put in front before the mask is chosen by length.
    if (n.size() <= 9 && !DDDPadrao.isEmpty())
        n = DDDPadrao.left(2) + n;
    // Above twelve digits the first two are taken as the country code, and zeros before the area
    // code are removed: 55 011 98765 4321 drops to 13 digits.
    if (n.size() > 12)
        n = n.left(2) + RemoverZerosEsquerda(n.mid(2));
    QString mascara;
    switch (n.size()) {
    case 9: mascara = QStringLiteral("*****-****"); break;
    case 10:
        // Recognises 0800-style numbers, whose leading 0 was stripped above. The mask has eleven
        // places for ten digits, so PreencherMascara puts the 0 back: 8001234567 becomes
        // 0800-123-4567.
        mascara = (digitados.startsWith(QLatin1Char('0')) && n.mid(1, 2) == QLatin1String("00"))
                      ? QStringLiteral("****-***-****")
                      : QStringLiteral("(**)****-****");
        break;
    case 11: mascara = QStringLiteral("(**)*****-****"); break;
    case 12: mascara = QStringLiteral("+**(**)****-****"); break;
    default:
        mascara = n.size() >= 13 ? QStringLiteral("+**(**)*****-****") : QStringLiteral("****-****");
    }
    return PreencherMascara(n, mascara);
}

QString FormatarCEP(const QString& CEP)
{
    QString d = SomenteDigitos(CEP);
    // Up to five digits count as the first part of the code, completed on the right: 1310 becomes
    // 01310-000. Six or seven digits are taken as a full code that lost its leading zeros: 1310100
    // becomes 01310-100.
    if (d.size() < 5)
        d = CompletarEsquerda(d, 5, QLatin1Char('0'));
    if (d.size() == 5)
        d = CompletarDireita(d, 8, QLatin1Char('0'));
    else
        d = CompletarEsquerda(d, 8, QLatin1Char('0'));
    return d.left(5) + QLatin1Char('-') + d.mid(5, 3);
}

QString FormatarCEPNumero(int CEP) { return FormatarCEP(QString::number(CEP)); }

QString FormatarNumCheque(const QString& NumCheque)
{
    const QString d = CompletarEsquerda(NumCheque.trimmed(), 7, QLatin1Char('0'));
    return d.left(6) + QLatin1Char('-') + d.mid(6, 1);
}

QString FormatarPIS(const QString& PIS)
{
    const QString d = CompletarEsquerda(PIS.trimmed(), 11, QLatin1Char('0'));
    return d.left(2) + QLatin1Char('.') + d.mid(2, 5) + QLatin1Char('.') + d.mid(7, 3) + QLatin1Char('.') + d.mid(10, 1);
}

QString FormatarSUFRAMA(const QString& SUFRAMA) { return SUFRAMA; }

// The number of asterisks decides how many characters appear, so where a state's mask depends on
// the length, n must be that of the text to be formatted. The state may be in lower case here,
// unlike in the validation.
QString MascaraIE(const QString& IE, const QString& UF)
{
    const QString uf = UF.toUpper();
    const qsizetype n = IE.size();
    auto m = [](const char* s) { return QString::fromLatin1(s); };
    if (uf == QLatin1String("AC")) return m("**.***.***/***-**");
    if (QStringList{"AL", "AP", "ES", "MA", "PI"}.contains(uf)) return m("*********");
    if (QStringList{"AM", "GO", "MS", "SE"}.contains(uf)) return m("**.***.***-*");
    if (uf == QLatin1String("BA")) return m("*******-**");
    if (QStringList{"CE", "PB", "RR"}.contains(uf)) return m("********-*");
    if (uf == QLatin1String("DF")) return m("***********-**");
    if (uf == QLatin1String("MT")) return m("**********-*");
    if (uf == QLatin1String("MG")) return m("***.***.***/****");
    if (uf == QLatin1String("PA")) return m("**-******-*");
    if (uf == QLatin1String("PR")) return m("***.*****-**");
    if (uf == QLatin1String("PE")) return n < 10 ? m("*******-**") : m("**.*.***.*******-*");
    if (uf == QLatin1String("RJ")) return m("**.***.**-*");
    if (uf == QLatin1String("RN")) return n < 10 ? m("**.***.***-*") : m("**.*.***.***-*");
    if (uf == QLatin1String("RS")) return m("***/*******");
    if (uf == QLatin1String("RO")) return n < 14 ? m("***.*****-*") : m("*************-*");
    if (uf == QLatin1String("SC")) return m("***.***.***");
    if (uf == QLatin1String("SP"))
        return (n >= 2 && IE.startsWith(QLatin1Char('P'))) ? m("*-********.*/***") : m("***.***.***.***");
    if (uf == QLatin1String("TO")) return n == 11 ? m("**.**.******-*") : m("**.***.***-*");
    // An unknown state gets one asterisk per character, so the registration comes out without
    // separators.
    return QString(n, QLatin1Char('*'));
}

QString FormatarIE(const QString& IE, const QString& UF)
{
    // Tested before the mask is applied, otherwise the letters of the word would be spread over
    // the digit places.
    if (IE.trimmed().compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0)
        return IE;
    return PreencherMascara(IE, MascaraIE(IE, UF));
}

} // namespace vorq

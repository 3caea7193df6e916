#include "bank_slips/cnab/inscricao_cnab.h"

#include "bank_slips/vorq_boleto.h"
#include "fiscal_toolkit/xml/chave_acesso.h"

#include <algorithm>

using namespace vorq;

namespace zel::cnab {

namespace {

QString NomeLeiaute(const TVorqBoleto& b)
{
    return QStringLiteral("o leiaute CNAB %1 do %2")
        .arg(b.LayoutRemessa == c240 ? QStringLiteral("240") : QStringLiteral("400"), b.Banco().Nome());
}

Inscricao DoBoleto(const TVorqBoleto& b) { return InscricaoNaRemessa(b.Banco().TipoCobranca(), b.LayoutRemessa); }

} // namespace

// The inscription fields of each layout (payer, guarantor where the layout has one, company), as
// each bank's published layout gives them, and the decision taken here:
//
//   layout (banks/)         CNAB 400                         CNAB 240 (headers, segment Q)       decision
//   banco_amazonia          (no remittance)                  "Num" 14/15, FEBRABAN               numeric
//   banco_brasil            9(14)                            "Num" 14/15, FEBRABAN               numeric
//   banco_brasil_sicoob     (no remittance)                  "Num" 14/15, FEBRABAN               numeric
//   banco_nordeste          9(14)                            (no remittance)                     numeric
//   banestes                9(14)                            (no remittance)                     numeric
//   banrisul                9(14)                            "Num" 14/15, FEBRABAN               numeric
//   bic                     9(15)                            (no remittance)                     numeric
//   bradesco                9(14)                            (no remittance)                     numeric
//   bradesco_sicoob         9(14)                            (no remittance)                     numeric
//   brb                     14 positions of digits (*)       (no remittance)                     numeric
//   caixa                   9(14)                            "Num" 14/15, FEBRABAN               numeric
//   caixa_sicob             9(14)                            "Num" 14/15, FEBRABAN               numeric
//   cecred                  9(14)                            "Num" 14/15, FEBRABAN               numeric
//   hsbc                    9(14)                            (no remittance)                     numeric
//   itau                    9(14), 9(15) in record 5         "Num" 14/15, FEBRABAN               numeric
//   mercantil               9(14/15)                         (no remittance)                     numeric
//   safra                   9(14)                            (no remittance)                     numeric
//   safra_bradesco          9(14)                            (no remittance)                     numeric
//   santander               9(14)                            "Num" 14/15, FEBRABAN               numeric
//   sicoob                  9(14)                            "Num" 14/15, FEBRABAN               numeric
//   sicredi                 9(14)                            "Num" 14/15, FEBRABAN               numeric
//
// (*) declared as text here, but the manual's content is the document's digits.
// FEBRABAN has announced an update of the CNAB layouts for the alphanumeric CNPJ, but no bank's
// layout at hand could be established to take the inscription as text yet; until its own manual
// says so, a layout's row stays numeric, since a numeric field with letters is rejected by the
// bank or read as another document. A row that becomes text writes the CNPJ with its letters.
Inscricao InscricaoNaRemessa(TVorqTipoCobranca, TVorqLayoutRemessa) { return Inscricao::Numerica; }

QString InscricaoNoCampo(const QString& Documento, Inscricao Tipo, const QString& Quem, const QString& Leiaute)
{
    // The CNPJ's own filter, on the letters as capitals: marks and blanks go, letters stay.
    const QString r = FiltrarCNPJ(Documento.toUpper());
    if (Tipo == Inscricao::Numerica && CNPJComLetras(r))
        throw EVorqBoleto(QStringLiteral("%1 (%2) tem letras, e %3 leva a inscrição só em números; cortado aos "
                                         "dígitos, seria outro documento no banco.")
                              .arg(Quem, Documento.trimmed(), Leiaute));
    return r;
}

QString InscricaoSemMarcas(const QString& Documento)
{
    return InscricaoNoCampo(Documento, Inscricao::Texto, QString(), QString());
}

EInscricaoRetorno::EInscricaoRetorno(const QString& Campo)
    : EVorqBoleto(QStringLiteral("O CNPJ/CPF %1 do arquivo de retorno tem dígitos verificadores inválidos.").arg(Campo)),
      campo_(Campo)
{
}

namespace {

// The document a field stands for, before its check digits are looked at.
QString DocumentoDoCampo(const QString& campo, TVorqPessoa Tipo, const QString& proprio)
{
    if (campo == proprio || campo.size() <= 11)
        return campo;
    // The zeros alone never make a CPF: a CNPJ of digits may start with them too.
    const qsizetype zeros = campo.size() - 11;
    for (qsizetype i = 0; i < campo.size(); ++i)
        if (!campo.at(i).isDigit() || (i < zeros && campo.at(i) != QLatin1Char('0')))
            return campo;
    const QString cpf = campo.right(11);
    if (Tipo == pFisica || (Tipo == pOutras && proprio == cpf))
        return cpf;
    return campo;
}

// A document of the kind the file gives (either where it gives none) whose check digits hold.
bool DocumentoValido(const QString& d, TVorqPessoa Tipo)
{
    if (d.size() == 11 && Tipo != pJuridica)
        return ValidarCPF(d);
    if (d.size() == 14 && Tipo != pFisica)
        return CNPJComDigitosValidos(d)
            // a CPF with its zeros, where the layout does not say which it is
            || (Tipo == pOutras && d.startsWith(QLatin1String("000")) && ValidarCPF(d.right(11)));
    return false;
}

} // namespace

QString InscricaoDoRetorno(const QString& Campo, TVorqPessoa Tipo, const QString& DoCedente)
{
    const QString campo = InscricaoSemMarcas(Campo);
    const QString proprio = InscricaoSemMarcas(DoCedente);
    // A field the layout leaves blank or zero carries no document.
    if (std::all_of(campo.cbegin(), campo.cend(), [](QChar c) { return c == QLatin1Char('0'); }))
        return {};
    const QString documento = DocumentoDoCampo(campo, Tipo, proprio);
    if (documento != proprio && !DocumentoValido(documento, Tipo))
        throw EInscricaoRetorno(campo);
    return documento;
}

bool MesmaInscricao(const QString& Campo, const QString& DoCedente, TVorqPessoa Tipo)
{
    try {
        return InscricaoDoRetorno(Campo, Tipo, DoCedente) == InscricaoSemMarcas(DoCedente);
    } catch (const EInscricaoRetorno&) {
        return false;  // no document at all, so not the beneficiary's
    }
}

QString InscricaoDoSacado(const TVorqTitulo& t)
{
    const TVorqBoleto& b = *t.VorqBoleto();
    return InscricaoNoCampo(t.Sacado.CNPJCPF, DoBoleto(b), QStringLiteral("o CNPJ/CPF do pagador"), NomeLeiaute(b));
}

QString InscricaoDoAvalista(const TVorqTitulo& t)
{
    const TVorqBoleto& b = *t.VorqBoleto();
    return InscricaoNoCampo(t.Sacado.SacadoAvalista.CNPJCPF, DoBoleto(b), QStringLiteral("o CNPJ/CPF do sacador/avalista"),
                            NomeLeiaute(b));
}

QString InscricaoDoCedente(const TVorqCedente& c)
{
    const TVorqBoleto& b = *c.VorqBoleto();
    return InscricaoNoCampo(c.CNPJCPF(), DoBoleto(b), QStringLiteral("O CNPJ/CPF da empresa"), NomeLeiaute(b));
}

} // namespace zel::cnab

/*
 * Answers yes or no on single EFD fields. State, postal code, tax ids and state registration go to
 * the vorq validators, whose empty message means valid. The other checks look in tables; the
 * string tables are built on first use and shared by reference for the life of the program.
 */
#include "sped/efd/efd_validadores.h"

#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/validation/validador.h"

#include <algorithm>

namespace VorqTXTUtils {

namespace {

// Both ends are included, so Faixa(0, 7) gives the eight codes "00" to "07"; de above ate gives an
// empty list.
QStringList Faixa(int de, int ate)
{
    QStringList l;
    for (int i = de; i <= ate; ++i)
        l << QString::number(i).rightJustified(2, u'0');
    return l;
}

} // namespace

const QStringList& TabelaClasseConsumoEnergiaGas()
{
    static const QStringList t = Faixa(1, 8);
    return t;
}

const QStringList& TabelaClasseConsumoAgua()
{
    static const QStringList t = Faixa(0, 7) + Faixa(20, 27) + QStringList{QStringLiteral("80")} + Faixa(90, 97)
                                 + QStringList{QStringLiteral("99")};
    return t;
}

const QStringList& TabelaCodGen()
{
    static const QStringList t = Faixa(0, 99);
    return t;
}

bool UFEhValida(const QString& UF)
{
    return vorq::MensagemValidacao(vorq::docUF, UF).isEmpty();
}

bool ClasseConsumoEhValida(const QString& COD_MOD, const QString& COD_CONS)
{
    if (COD_MOD == QLatin1String("06") || COD_MOD == QLatin1String("28"))
        return VorqUtil::TextoEstaNaLista(COD_CONS, TabelaClasseConsumoEnergiaGas());
    if (COD_MOD == QLatin1String("29"))
        return VorqUtil::TextoEstaNaLista(COD_CONS, TabelaClasseConsumoAgua());
    // A model with no class table is refused whatever the class.
    return false;
}

bool CodGenEhValido(const QString& Codigo)
{
    return VorqUtil::TextoEstaNaLista(Codigo, TabelaCodGen());
}

bool CEPEhValidoParaUF(const QString& CEP, const QString& UF)
{
    return vorq::MensagemValidacao(vorq::docCEP, CEP, UF).isEmpty();
}

bool CNPJEhValido(const QString& CNPJ)
{
    // Empty passes before the validator runs; the UF, CEP and IE checks have no such shortcut.
    return CNPJ.isEmpty() || vorq::MensagemValidacaoCNPJ(CNPJ).isEmpty();
}

bool CPFEhValido(const QString& CPF)
{
    return CPF.isEmpty() || vorq::MensagemValidacaoCPF(CPF).isEmpty();
}

bool IEEhValidaParaUF(const QString& IE, const QString& UF)
{
    return vorq::MensagemValidacaoIE(IE, UF).isEmpty();
}

bool CodMunEhValido(int Codigo)
{
    // binary_search relies on the ascending order of the table.
    const std::span<const int> t = TabelaCodMun();
    return std::binary_search(t.begin(), t.end(), Codigo);
}

QString PreencheZerosEsquerda(const QString& Texto, int Tamanho)
{
    // Pads but never cuts: "42" with 5 becomes "00042", "123456" with 5 comes back whole.
    if (Texto.size() >= Tamanho)
        return Texto;
    return QString(Tamanho - Texto.size(), u'0') + Texto;
}

} // namespace VorqTXTUtils

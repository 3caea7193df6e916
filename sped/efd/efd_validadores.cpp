#include "sped/efd/efd_validadores.h"

#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/validation/validador.h"

namespace VorqTXTUtils {

namespace {

QStringList Faixa(int de, int ate)
{
    QStringList l;
    for (int i = de; i <= ate; ++i)
        l << QString::number(i).rightJustified(2, u'0');
    return l;
}

// The first two digits of an IBGE municipality code name its state.
bool EhCodigoDeEstado(int uf)
{
    static const int estados[] = {11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27,
                                  28, 29, 31, 32, 33, 35, 41, 42, 43, 50, 51, 52, 53};
    return std::find(std::begin(estados), std::end(estados), uf) != std::end(estados);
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

// The published list of municipalities is not shipped with the program: a code is taken as valid
// when it has seven digits, starts with the code of one of the 27 states and carries the IBGE
// check digit (weights 1 and 2 from the left, digits of each product summed, modulus 10); the
// foreign-participant code 9999999 is valid too.
bool CodMunEhValido(int Codigo)
{
    if (Codigo == 9999999)
        return true;
    if (Codigo < 1000000 || Codigo > 9999999)
        return false;
    const QString t = QString::number(Codigo);
    if (!EhCodigoDeEstado(t.left(2).toInt()))
        return false;
    int soma = 0;
    for (int i = 0; i < 6; ++i) {
        const int p = t[i].digitValue() * (i % 2 == 0 ? 1 : 2);
        soma += p / 10 + p % 10;
    }
    const int dv = (10 - soma % 10) % 10;
    return dv == t[6].digitValue();
}

QString PreencheZerosEsquerda(const QString& Texto, int Tamanho)
{
    if (Texto.size() >= Tamanho)
        return Texto;
    return QString(Tamanho - Texto.size(), u'0') + Texto;
}

} // namespace VorqTXTUtils

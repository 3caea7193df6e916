#pragma once
// A Santander beneficiary and title for the layout, remittance and return tests, and hand-made
// return lines written at the bank manual's positions (independently of the record engine).
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>

#include "bank_slips/vorq_banco_class.h"
#include "bank_slips/vorq_boleto.h"
#include "boleto_teste.h"
#include "linha_fixa.h"

namespace teste_santander {

using namespace vorq;
using teste_cnab::LinhaFixa;

struct Santander : ::testing::Test {
    TVorqBoleto boleto;

    void SetUp() override
    {
        boleto.Banco().setTipoCobranca(cobSantander);
        TVorqCedente& c = boleto.Cedente();
        teste_cnab::PreencherCedente(c, QStringLiteral("Zelmora Comercio Ltda"));
        c.CodigoCedente = QStringLiteral("1234567");
        c.CodigoTransmissao = QStringLiteral("1234567890123");
        c.Modalidade = QStringLiteral("101");
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("1300456"));
        c.ContaDigito = QStringLiteral("7");
    }

    TVorqBancoClass& Banco() { return boleto.Banco().BancoClass(); }

    TVorqTitulo& Titulo(const QString& documento, const QString& nosso, double valor)
    {
        TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("101"));
        t.setNossoNumero(nosso);
        teste_cnab::PreencherTitulo(t, valor);
        t.NumeroDocumento = documento;
        t.SeuNumero = QStringLiteral("ctrl-") + documento;
        return t;
    }

    QStringList Gerar400()
    {
        boleto.LayoutRemessa = c400;
        return teste_cnab::LinhasRemessa400(boleto, 7);
    }

    // The file's lines (items split at their line breaks).
    QStringList Gerar240(int numero = 7)
    {
        boleto.LayoutRemessa = c240;
        return teste_cnab::LinhasRemessa240(boleto, numero);
    }

    // A hand-made return, its records numbered and counted as the bank's are.
    void LerArquivo(const QStringList& linhas)
    {
        teste_cnab::LerRetorno(boleto, teste_cnab::Juntar(teste_cnab::Controlados(linhas)));
    }
};

// CNAB 400 return lines of the fixture's beneficiary.
inline QString Header400Retorno(const QString& banco = QStringLiteral("033"))
{
    return LinhaFixa(400)
        .Em(1, QStringLiteral("02RETORNO01COBRANCA"))
        .Em(27, QStringLiteral("12340130045600000000"))
        .Em(47, QStringLiteral("ZELMORA COMERCIO LTDA"))
        .Em(77, banco)
        .Em(80, QStringLiteral("SANTANDER"))
        .Em(95, QStringLiteral("250325"))
        .Em(395, QStringLiteral("000001"))
        .Texto();
}

struct DetalheSantander400 {
    QString nosso = QStringLiteral("00000019"); // number and digit
    QString ocorrencia = QStringLiteral("06");
    QString motivos;                             // 137-145 when set, with "01" in 135-136
    double valor = 150.75, pago = 150.75, juros = 0.30, multa = 1.20;
    QString especie = QStringLiteral("01");
    QString documento = QStringLiteral("NF1");
};

inline QString Detalhe400Retorno(const DetalheSantander400& d, int sequencia)
{
    LinhaFixa l(400);
    l.Em(1, QStringLiteral("102"))
        .Em(4, QStringLiteral("11222333000181"))
        .Em(18, QStringLiteral("12340130045 "))
        .Em(38, QStringLiteral("CTRL-NF1"))
        .Em(63, d.nosso)
        .Em(108, QStringLiteral("5"))
        .Em(109, d.ocorrencia)
        .Em(111, QStringLiteral("240325"))
        .Em(117, d.documento)
        .Em(135, d.motivos.isEmpty() ? QStringLiteral("00") : QStringLiteral("01"))
        .Em(137, d.motivos)
        .Em(147, QStringLiteral("100425"))
        .Cent(153, 13, d.valor)
        .Em(174, d.especie)
        .Cent(176, 13, 2.50)
        .Cent(189, 13, 0.40)
        .Cent(202, 13, d.juros)
        .Cent(215, 13, 0)
        .Cent(228, 13, 0)
        .Cent(241, 13, 0)
        .Cent(254, 13, d.pago)
        .Cent(267, 13, d.multa)
        .Cent(280, 13, 0)
        .Em(294, QStringLiteral("N"))
        .Em(296, QStringLiteral("260325"))
        .Em(302, QStringLiteral("PADARIA SAO JOAO"))
        .Em(384, QStringLiteral("67"))
        .Num(395, 6, sequencia);
    return l.Texto();
}

inline QString Trailer400Retorno(int sequencia)
{
    return LinhaFixa(400).Em(1, QStringLiteral("9201033")).Num(395, 6, sequencia).Texto();
}

// CNAB 240 return lines.
inline QString Header240Retorno(const QString& banco = QStringLiteral("033"))
{
    return LinhaFixa(240)
        .Em(1, banco + QStringLiteral("00000"))
        .Em(17, QStringLiteral("2"))
        .Em(18, QStringLiteral("011222333000181"))
        .Em(33, QStringLiteral("12345001300456"))
        .Em(47, QStringLiteral("7"))
        .Em(53, QStringLiteral("001234567"))
        .Em(73, QStringLiteral("ZELMORA COMERCIO LTDA"))
        .Em(103, QStringLiteral("BANCO SANTANDER"))
        .Em(143, QStringLiteral("225032025"))
        .Em(158, QStringLiteral("000042040"))
        .Texto();
}

struct SegmentoT240 {
    QString ocorrencia = QStringLiteral("06");
    QString nosso = QStringLiteral("0000000000019");
    QString seuNumero = QStringLiteral("NF1");
    double valor = 150.75;
    QString motivos;
};

inline QString T240(const SegmentoT240& t, int registro)
{
    return LinhaFixa(240)
        .Em(1, QStringLiteral("03300013"))
        .Num(9, 5, registro)
        .Em(14, QStringLiteral("T "))
        .Em(16, t.ocorrencia)
        .Em(41, t.nosso)
        .Em(54, QStringLiteral("5"))
        .Em(55, t.seuNumero)
        .Em(70, QStringLiteral("10042025"))
        .Cent(78, 15, t.valor)
        .Em(128, QStringLiteral("2011444777000161"))
        .Em(144, QStringLiteral("PADARIA SAO JOAO"))
        .Cent(194, 15, 2.50)
        .Em(209, t.motivos)
        .Texto();
}

inline QString U240(double pago, int registro)
{
    return LinhaFixa(240)
        .Em(1, QStringLiteral("03300013"))
        .Num(9, 5, registro)
        .Em(14, QStringLiteral("U 06"))
        .Cent(18, 15, 0.30)
        .Cent(33, 15, 0)
        .Cent(48, 15, 0)
        .Cent(63, 15, 0)
        .Cent(78, 15, pago)
        .Cent(93, 15, 0)
        .Cent(108, 15, 0)
        .Cent(123, 15, 0)
        .Em(138, QStringLiteral("2403202526032025"))
        .Texto();
}

} // namespace teste_santander

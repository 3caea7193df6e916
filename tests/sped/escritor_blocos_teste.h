#pragma once
// Block writers for the writer component's own tests: an opening record with its IND_MOV and
// records given by type and number, written as |REG|k| lines, so that the component's order,
// passes, 9900 entries and line counts can be checked apart from any real block.
#include <QMap>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <utility>
#include <vector>

#include "sped/efd/efd_sped_fiscal.h"

namespace efd_teste {

class TBlocoTeste : public TBlocoEFD {
public:
    explicit TBlocoTeste(QChar ALetra, TVorqIndMov AIndMov = imComDados) : Letra(ALetra), IndMov(AIndMov) {}

    // Records to be written on the next pass (block C may take several).
    void Acrescenta(const QString& REG, int n = 1) { Pendentes.push_back({REG, n}); }

    TVorqIndMov IndMovAbertura() const override { return IndMov; }
    void WriteAbertura() override
    {
        if (FalharAoEscrever)
            throw std::runtime_error("falha de teste ao escrever o bloco");
        if (Letra == u'0') {
            Add(LFill(QStringLiteral("0000")) + LFill(DT_INI, QStringLiteral("ddmmyyyy")));
            ++QtdLin;
        }
        if (!Aberto) {
            Add(LFill(QString(Letra) + QStringLiteral("001")) + LFill(int(IndMov), 0));
            ++QtdLin;
            Aberto = true;
        }
        if (IndMov != imComDados)
            return;
        for (const auto& [reg, n] : Pendentes) {
            for (int k = 0; k < n; ++k) {
                Add(LFill(reg) + LFill(++Escritos[reg], 0));
                ++QtdLin;
            }
        }
        Pendentes.clear();
    }
    void WriteEncerramento() override
    {
        ++QtdLin;
        Add(LFill(QString(Letra) + QStringLiteral("990")) + LFill(QtdLin, 0));
    }
    int ContagemRegistro(const QString& REG) const override { return Escritos.value(REG); }
    int QtdLinhas() const override { return QtdLin; }
    void ZeraQtdLinhas() override { QtdLin = 0; }
    void LimpaRegistros() override
    {
        TVorqSPED::LimpaRegistros();
        Pendentes.clear();
        Escritos.clear();
        Aberto = false;
        ++Limpezas;
    }
    void PeriodoDefinido() override { Periodos << qMakePair(DT_INI, DT_FIN); }

    QChar Letra;
    TVorqIndMov IndMov;
    bool FalharAoEscrever = false;
    bool Aberto = false;
    int QtdLin = 0;
    int Limpezas = 0;
    std::vector<std::pair<QString, int>> Pendentes;
    QMap<QString, int> Escritos;
    QList<QPair<QDate, QDate>> Periodos;
};

struct TBlocosDeTeste {
    QMap<QChar, TBlocoTeste*> FTeste;
};

// The writer component built around test writers for blocks 0, C, D, E, G, H and K (block 0
// with data, the others without until a test says otherwise).
class TSpedTeste : private TBlocosDeTeste, public TVorqSPEDFiscal {
public:
    TSpedTeste() : TBlocosDeTeste(), TVorqSPEDFiscal(nullptr, Cria()) {}

    TBlocoTeste& Teste(QChar letra) { return *FTeste.value(letra); }

private:
    TBlocosEFD Cria()
    {
        TBlocosEFD b;
        const QString letras = QStringLiteral("0CDEGHK");
        for (int i = 0; i < letras.size(); ++i) {
            auto t = std::make_unique<TBlocoTeste>(letras[i], i == 0 ? imComDados : imSemDados);
            FTeste[letras[i]] = t.get();
            b[i] = std::move(t);
        }
        return b;
    }
};

} // namespace efd_teste

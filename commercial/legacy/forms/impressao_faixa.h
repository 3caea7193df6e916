#pragma once
// The list print dialog of the older code tables: order by code or description, a range of first
// and last rows (filled from the table), "Vídeo" or "Impressora". Block codes and packagings use it.
#include "commercial/legacy/forms/legado_base.h"

class QLineEdit;
class QRadioButton;

namespace zel::comercial::legado {

struct ConfigImpressaoFaixa {
    QString nome, caption;
    QString tabela;              // where the range boxes look (codigo, descricao)
    int tamanhoCodigo = 4, tamanhoDescricao = 40;
    bool refazAoTrocarOrdem = false;
    QString naoEncontrado;       // a range box that finds nothing ("Erro" box)
    QString tituloRelatorio, rodape;
    QList<ColunaLista> colunas;
    // The rows printed: the statement by code bounds and by description bounds (:ini, :fim).
    QString sqlPorCodigo, sqlPorDescricao;
};

class TImpressaoFaixa : public TLegadoBase {
    Q_OBJECT
public:
    TImpressaoFaixa(const ConfigImpressaoFaixa& c, QWidget* parent = nullptr);

    QRadioButton *ordem_codigo, *ordem_descricao, *saida_video, *saida_impressora;
    QLineEdit *codigo_ini, *codigo_fim, *descricao_ini, *descricao_fim;
    QPushButton *b_imprimir, *b_sair;

    void FormShow();
    void PreencherFaixa();
    // Leaving a range box: the nearest row at or after the typed value.
    void faixaExit(QLineEdit* caixa);
    // The end is not below the start; false after telling the user.
    bool FaixaCoerente();
    void b_imprimirClick();
    void Imprimir() override { b_imprimirClick(); }

protected:
    void AoAbrir() override;

private:
    bool porCodigo() const;
    void habilitarCaixas();
    ConfigImpressaoFaixa cfg_;
};

} // namespace zel::comercial::legado
